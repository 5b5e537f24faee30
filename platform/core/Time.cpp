/*
 * Holds the game's clock as static state. Setters refuse bad values, and the scaled getters switch
 * to the fixed step's own values while inFixedStep_ is set, so the same call serves code inside
 * and outside a fixed step.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Debug.h"

float Time::deltaTime() {
    return inFixedStep_ ? fixedDeltaTime_ : deltaTime_;
}
float Time::unscaledDeltaTime() {
    return unscaledDeltaTime_;
}
double Time::timeAsDouble() {
    return inFixedStep_ ? fixedTime_ : time_;
}

void Time::SetFixedDeltaTime(float seconds) {
    // The comparison is negated so that NaN fails it too; infinity needs the second test.
    if (!(seconds >= 0.0001f) || !std::isfinite(seconds)) {
        Debug::LogWarning("Time.fixedDeltaTime must be positive; keeping " +
                          std::to_string(fixedDeltaTime_));
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Debug::LogWarning("Time.timeScale must be a finite value of 0 or more");
        return;
    }
    timeScale_ = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    // A bad value is dropped without a warning, unlike in the two setters above.
    if (seconds > 0.0f && std::isfinite(seconds)) maximumDeltaTime_ = seconds;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.0f;
    maximumDeltaTime_ = 0.1f;
    time_ = 0.0;
    unscaledTime_ = 0.0;
    fixedTime_ = 0.0;
    fixedAccumulator_ = 0.0;
    frameCount_ = 0;
    fixedStepCount_ = 0;
    inFixedStep_ = false;
}

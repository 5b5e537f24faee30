#pragma once
// Frame and physics time. Game time is scaled by timeScale and capped per frame, so a stall never
// turns into a burst of physics steps; real time runs on under any time scale.
#include <cstdint>

namespace detail {
class EngineCore;
}

class Time {
public:
    // Scaled seconds of this frame; inside a fixed step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds);
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale);

    // Scaled seconds since start-up, at the start of this frame (inside a fixed step: of that
    // step).
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble();
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    // Real seconds since start-up: the sum of the backend's frame deltas (wall time in a window,
    // the stepped time headless).
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static double realtimeSinceStartupAsDouble() { return unscaledTime_; }
    static int frameCount() { return frameCount_; }
    static uint64_t fixedStepCount() { return fixedStepCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    // Game time a frame may advance at most, and physics steps a frame may run at most.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float seconds);
    static constexpr int kMaximumFixedStepsPerFrame = 5;

private:
    friend class detail::EngineCore;
    static void Reset();

    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 0.1f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double fixedAccumulator_ = 0.0;
    static inline int frameCount_ = 0;
    static inline uint64_t fixedStepCount_ = 0;
    static inline bool inFixedStep_ = false;
};

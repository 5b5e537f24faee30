/*
 * Runs the clock and the life cycle that the kinds of tween share. Advance uses up the delay,
 * starts the tween when first needed, and passes the new position to Goto, which calls Render and
 * then the callbacks. Split and ProgressAt turn a position into a leg and an eased progress for
 * Render to use. Completing, restarting and killing work on the same position and flags. Advance,
 * CompleteNow and Restart do nothing once killed_ is set.
 */
#include "platform/tween/internal/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Coroutine.h"  // kWaitTolerance: tweens and timed waits agree on "due"
#include "platform/core/Debug.h"
#include "platform/tween/internal/TweenRunner.h"

namespace detail {

// The default ease is copied here, so changing the default later does not affect this tween unless
// SetEase is called with Ease::Unset.
TweenCore::TweenCore(double duration) : duration_(duration), ease_(TweenRunner::defaultEase()) {}

void TweenCore::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease == Ease::Unset ? TweenRunner::defaultEase() : ease;
    overshoot_ =
        std::isfinite(overshootOrAmplitude) ? overshootOrAmplitude : Easing::kDefaultOvershoot;
    period_ = std::isfinite(period) ? period : 0.0f;
}

void TweenCore::SetDelay(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
        Debug::LogWarning("Tween delay must be a finite number of seconds, 0 or more; using 0");
        seconds = 0.0;
    }
    delay_ = seconds;
    // A tween already under way keeps its clock; the new delay applies from its next restart.
    if (!advanced_) delayLeft_ = seconds;
}

void TweenCore::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? kEndless : std::max(loops, 1);
    loopType_ = type;
}

// The answer for kinds that take no start value; TweenOps::From logs an error when it gets false.
bool TweenCore::SetFrom(const TweenValue&) {
    return false;
}

void TweenCore::BindTarget(const Object* target) {
    targetKind_ = target != nullptr ? TargetKind::Object : TargetKind::None;
    target_ = ObjectHandle(target);
}

void TweenCore::BindSharedTarget(std::weak_ptr<const void> target) {
    targetKind_ = TargetKind::Shared;
    // The raw address serves only for comparison and is never followed. It has to be read before
    // the weak pointer is moved from.
    sharedKey_ = target.lock().get();
    sharedTarget_ = std::move(target);
}

bool TweenCore::TargetAlive() const {
    switch (targetKind_) {
        case TargetKind::None:
            return true;
        case TargetKind::Object:
            return target_.Get() != nullptr;
        case TargetKind::Shared:
            return !sharedTarget_.expired();
    }
    return true;
}

bool TweenCore::IsTargetOf(const Object* target) const {
    return target != nullptr && targetKind_ == TargetKind::Object && target_.Get() == target;
}

// The expiry test matters because a new object may be given the address of one that is gone.
bool TweenCore::IsSharedTargetOf(const void* target) const {
    return target != nullptr && targetKind_ == TargetKind::Shared && sharedKey_ == target &&
           !sharedTarget_.expired();
}

// Finds the leg, one pass of the loop, that a position falls in, and the time within it. A
// boundary belongs to the earlier leg: with a duration of 1, position 2 gives ceil(2 - tolerance)
// - 1 = leg 1 at time 1, not leg 2 at time 0. That way a position at the very end shows the end of
// the last leg.
TweenCore::LegPosition TweenCore::Split(double position) const {
    if (duration_ <= 0.0) {
        // A tween of no length is always at the end of its last leg.
        return {endless() ? 0 : loops_ - 1, 0.0};
    }
    if (position <= kWaitTolerance) return {0, 0.0};
    auto leg = static_cast<int64_t>(std::ceil((position - kWaitTolerance) / duration_)) - 1;
    leg = std::max<int64_t>(leg, 0);
    if (!endless()) leg = std::min<int64_t>(leg, loops_ - 1);
    const double time = std::clamp(position - static_cast<double>(leg) * duration_, 0.0, duration_);
    return {leg, time};
}

float TweenCore::ProgressAt(const LegPosition& at) const {
    // There is no duration to divide by, so the leg's end is given outright: 1 for a forward leg,
    // 0 for a backward one.
    if (duration_ <= 0.0) return LegIsForward(at.leg) ? 1.0f : 0.0f;
    return Easing::Evaluate(ease_, static_cast<float>(TimeInTween(at) / duration_), overshoot_,
                            period_);
}

double TweenCore::positionInLoop() const {
    return Split(position_).time;
}

int TweenCore::completedLoops() const {
    if (complete_) return loops_;
    if (duration_ <= 0.0) return 0;
    const double done = std::floor((position_ + kWaitTolerance) / duration_);
    return static_cast<int>(std::min(done, static_cast<double>(INT_MAX)));
}

bool TweenCore::EnsureStarted() {
    if (started_) return true;
    if (!TargetAlive()) {
        Kill(false);
        return false;
    }
    // Restart does not clear this flag, so a restarted tween reuses the start values that Startup
    // found the first time.
    started_ = true;
    if (endless() && duration_ <= 0.0) {
        Debug::LogWarning("A tween of no duration can't loop for ever; it plays once");
        loops_ = 1;
    }
    if (!Startup()) {
        Kill(false);
        return false;
    }
    return true;
}

void TweenCore::Goto(double position, bool withCallbacks) {
    double to = position > 0.0 ? position : 0.0;  // NaN too
    // A position within the tolerance of the end is moved onto it, so a rounding error can't hold
    // completion back for another update.
    if (!endless() && to >= fullDuration() - kWaitTolerance) to = fullDuration();
    const double from = position_;
    const bool first = !rendered_;
    const bool wasComplete = complete_;
    // The state changes before Render and the callbacks run, so code they call sees the new
    // position. The earlier values stay in the locals.
    position_ = to;
    complete_ = !endless() && to >= fullDuration();
    rendered_ = true;
    Render(from, to, first, withCallbacks);
    // Rendering or a callback may kill the tween, so the flag is tested again before each next
    // callback. wasComplete stops onComplete_ from running again when a finished tween is sent to
    // its end once more.
    if (killed_ || !withCallbacks) return;
    onUpdate_();
    if (killed_) return;
    if (complete_ && !wasComplete) onComplete_();
}

void TweenCore::Advance(double seconds) {
    if (killed_ || !playing_ || complete_ || !(seconds > 0.0)) return;
    advanced_ = true;
    if (delayLeft_ > 0.0) {
        // With 0.1 seconds of delay left and a step of 0.25, this gives -0.15, and 0.15 seconds go
        // on to Goto in the same call.
        delayLeft_ -= seconds;
        if (delayLeft_ > kWaitTolerance) return;
        // What the frame had left after the delay is played at once.
        seconds = std::max(0.0, -delayLeft_);
        delayLeft_ = 0.0;
    }
    if (!EnsureStarted()) return;
    Goto(position_ + seconds, true);
    if (complete_ && autoKill_ && !killed_) Kill(true);
}

void TweenCore::CompleteNow() {
    if (killed_ || complete_) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    if (!EnsureStarted()) return;
    advanced_ = true;
    delayLeft_ = 0.0;
    if (endless()) {
        // An endless tween has no last leg, so the current one is made the last. With a duration
        // of 2 and a position of 5, the leg is 2 and loops_ becomes 3.
        const int64_t leg = Split(position_).leg;
        loops_ = static_cast<int>(std::min<int64_t>(leg + 1, INT_MAX));
    }
    Goto(fullDuration(), true);
    // A tween with a parent belongs to its sequence, so completing it here does not trigger its
    // auto-kill.
    if (complete_ && autoKill_ && !killed_ && parent_ == nullptr) Kill(true);
}

// The flag is set first, so a Kill made from inside one of the kill callbacks returns at once and
// onKill_ runs no more than once. Children are killed before the tween's own callback runs.
void TweenCore::Kill(bool withCallbacks) {
    if (killed_) return;
    killed_ = true;
    KillChildren(withCallbacks);
    if (withCallbacks) onKill_();
}

void TweenCore::Restart(bool includeDelay) {
    if (killed_) return;
    if (!TargetAlive()) {
        Kill(false);
        return;
    }
    // Puts the start values back without callbacks. Goto sets the position and flags itself, so
    // the resets have to follow it.
    if (rendered_) Goto(0.0, false);
    position_ = 0.0;
    complete_ = false;
    rendered_ = false;
    delayLeft_ = includeDelay ? delay_ : 0.0;
    playing_ = true;
}

}  // namespace detail

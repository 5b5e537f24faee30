#pragma once
// The state every tween and sequence shares: timing, loops, easing, callbacks and its target.
//
// Time model. After its delay a tween plays `loops` legs of `duration` seconds each; its place in
// them is one number, the position (seconds since the delay, over all loops). Every move is
// Goto(position): the position is split into a leg and a time within it, the leg's direction
// (yoyo legs run backwards) and the ease turn that into progress, and the kind of tween writes its
// value. A boundary between two legs belongs to the leg that ends there, and a position within
// kWaitTolerance of the end counts as the end, so a tween that is due lands exactly on its final
// value in the frame it is due even though float frame times never quite add up.
//
// Callbacks may do anything, including killing this or any tween: a killed core is only marked,
// and the runner frees it after its frame's update, so no core disappears under a caller.
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace detail {

class SequenceCore;

// An engine object held by slot and generation, like a Ref, but never seen by a clone in
// progress: tweens are engine-side storage, not component fields.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(const Object* object) {
        if (object != nullptr) id_ = object->id();
    }
    Object* Get() const { return id_.index == 0 ? nullptr : Object::Resolve(id_); }
    bool empty() const { return id_.index == 0; }

private:
    ObjectId id_;
};

class TweenCore {
public:
    static constexpr int kEndless = -1;

    explicit TweenCore(double duration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    uint64_t id() const { return id_; }
    void AssignId(uint64_t id) { id_ = id; }
    virtual bool isSequence() const { return false; }
    // The sequence this tween plays in, or null for a tween the runner plays.
    SequenceCore* parent() const { return parent_; }
    void SetParent(SequenceCore* parent) { parent_ = parent; }

    // Settings.
    void SetEase(Ease ease, float overshootOrAmplitude, float period);
    void SetDelay(double seconds);
    virtual void SetLoops(int loops, LoopType type);
    void SetIndependentUpdate(bool independent) { independent_ = independent; }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    void SetOnUpdate(Callback<> callback) { onUpdate_ = std::move(callback); }
    void SetOnComplete(Callback<> callback) { onComplete_ = std::move(callback); }
    void SetOnKill(Callback<> callback) { onKill_ = std::move(callback); }
    // False when the value is not of the tween's type; the target takes it at once.
    virtual bool SetFrom(const TweenValue& start);

    void BindTarget(const Object* target);
    void BindSharedTarget(std::weak_ptr<const void> target);
    bool TargetAlive() const;
    bool IsTargetOf(const Object* target) const;
    bool IsSharedTargetOf(const void* target) const;

    // Playback of a tween the runner plays: one frame's worth of time.
    void Advance(double seconds);
    // To the end (an endless tween: of the loop it is in), with callbacks; then auto-kill.
    void CompleteNow();
    void Kill(bool withCallbacks);
    // Back to the start values without callbacks, then playing from the start again.
    void Restart(bool includeDelay);
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }

    // Starts the tween if it has not started: captures its start values. False (and the tween
    // dies quietly) when its target is gone.
    bool EnsureStarted();
    // Moves to a position (clamped to [0, fullDuration()]), writing the value it has there.
    void Goto(double position, bool withCallbacks);

    bool killed() const { return killed_; }
    bool started() const { return started_; }
    bool rendered() const { return rendered_; }
    bool complete() const { return complete_; }
    bool playing() const { return playing_ && !complete_ && !killed_; }
    bool independent() const { return independent_; }
    // True once any time has reached it: from then on it can no longer go into a sequence.
    bool advanced() const { return advanced_; }
    double delay() const { return delay_; }
    double duration() const { return duration_; }
    int loops() const { return loops_; }
    bool endless() const { return loops_ == kEndless; }
    double fullDuration() const {
        return endless() ? std::numeric_limits<double>::infinity() : duration_ * loops_;
    }
    double position() const { return position_; }
    double positionInLoop() const;
    int completedLoops() const;

protected:
    struct LegPosition {
        int64_t leg = 0;
        double time = 0.0;  // seconds into the leg, in the order the leg is played
    };
    LegPosition Split(double position) const;
    bool LegIsForward(int64_t leg) const { return loopType_ != LoopType::Yoyo || leg % 2 == 0; }
    // Seconds into the unlooped tween at which a leg position sits.
    double TimeInTween(const LegPosition& at) const {
        return LegIsForward(at.leg) ? at.time : duration_ - at.time;
    }
    // Eased progress towards the end value at a leg position (a tween of no length is at its
    // end after a forward leg and at its start after a backward one).
    float ProgressAt(const LegPosition& at) const;

    // Captures the start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Writes the value for a move from one position to another (`first`: nothing was written
    // before). Tweeners only look at `to`; sequences play what lies between.
    virtual void Render(double from, double to, bool first, bool withCallbacks) = 0;
    virtual void KillChildren(bool /*withCallbacks*/) {}

    double duration_;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    float overshoot_ = Easing::kDefaultOvershoot;
    float period_ = 0.0f;

private:
    uint64_t id_ = 0;
    SequenceCore* parent_ = nullptr;

    int loops_ = 1;
    double delay_ = 0.0;
    double delayLeft_ = 0.0;
    double position_ = 0.0;
    bool independent_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool rendered_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool advanced_ = false;

    enum class TargetKind : uint8_t { None, Object, Shared };
    TargetKind targetKind_ = TargetKind::None;
    ObjectHandle target_;
    std::weak_ptr<const void> sharedTarget_;
    const void* sharedKey_ = nullptr;  // identity of the shared target, for kill by target

    Callback<> onUpdate_;
    Callback<> onComplete_;
    Callback<> onKill_;
};

}  // namespace detail

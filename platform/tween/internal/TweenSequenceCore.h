#pragma once
// A sequence: tweens and callbacks laid out on one timeline and played as one tween.
//
// Each item sits at a time on the timeline (a nested tween's own delay moves it later). Playing a
// stretch of a leg visits the items in time order in the direction the leg runs: a nested tween
// is moved to where the play head puts it on its own clock (starting, and capturing its start
// values, when the head first reaches it), and a callback runs when the head crosses it. A yoyo
// leg runs the timeline backwards, so its callbacks run on the way back too; a restarting leg
// first puts every nested tween back to its start (latest first, so the earliest start value
// wins), quietly, and then plays from 0, running the callbacks at 0 again.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/internal/TweenCore.h"

namespace detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    bool isSequence() const override { return true; }
    void SetLoops(int loops, LoopType type) override;

    // Building; only until the sequence starts (see Sequence.h).
    bool canBuild() const { return !advanced() && !started(); }
    void Append(std::unique_ptr<TweenCore> child);
    void Prepend(std::unique_ptr<TweenCore> child);
    void Insert(double at, std::unique_ptr<TweenCore> child);
    void Join(std::unique_ptr<TweenCore> child);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    void InsertCallback(double at, Callback<> callback);

    void ForEachChild(const std::function<void(TweenCore*)>& visit) const;

protected:
    bool Startup() override { return true; }
    void Render(double from, double to, bool first, bool withCallbacks) override;
    void KillChildren(bool withCallbacks) override;

private:
    struct Item {
        double at = 0.0;    // where it starts on the timeline
        int64_t order = 0;  // ties at one time play in this order
        double span = 0.0;  // a nested tween's full duration
        std::unique_ptr<TweenCore> child;
        Callback<> callback;
    };

    // Nested tweens play their loops inside the sequence, so an endless one plays once.
    double AdoptChild(TweenCore& child);
    void Place(Item item);
    void Shift(double seconds);
    // Seconds on the timeline at a leg position, after the sequence's own ease.
    double TimelineAt(const LegPosition& at) const;
    void PlayLeg(int64_t leg, double fromTime, double toTime, bool includeStart,
                 bool withCallbacks);
    void PlayTimeline(double from, double to, bool includeStart, bool withCallbacks);
    void RenderChild(Item& item, double timeline, bool withCallbacks);
    void RewindChildren();
    void FastForwardChildren();

    std::vector<Item> items_;  // sorted by (at, order)
    double lastInsertAt_ = 0.0;
    int64_t nextOrder_ = 0;
    int64_t firstOrder_ = 0;
};

}  // namespace detail

/*
 * Plays nested tweens and callbacks along one timeline that can itself loop and ease. The building
 * methods keep items_ sorted by start time and grow duration_. Render splits a move in time into
 * legs, one per loop; PlayLeg maps each leg's ends through the ease, and PlayTimeline walks the
 * items between them, with RenderChild setting each nested tween to its local time. Callbacks may
 * kill the sequence midway, so the walks check killed() before each step.
 */
#include "platform/tween/internal/TweenSequenceCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Coroutine.h"
#include "platform/core/Debug.h"

namespace detail {

namespace {

// An update that crosses more loops of a sequence than this (a tiny endless sequence after a long
// stall of real time) plays only the last ones; each played loop runs its callbacks.
constexpr int64_t kMostLoopsPerUpdate = 64;

}  // namespace

SequenceCore::SequenceCore() : TweenCore(0.0) {
    // The nested tweens carry their own eases; the timeline itself runs evenly unless told.
    ease_ = Ease::Linear;
}

void SequenceCore::SetLoops(int loops, LoopType type) {
    if (type == LoopType::Incremental) {
        Debug::LogWarning("A Sequence can't loop incrementally; it restarts each loop instead");
        type = LoopType::Restart;
    }
    TweenCore::SetLoops(loops, type);
}

// Returns the span the child takes up, without its delay. The loop count must be cut to one first,
// because an endless child has no finite span to place.
double SequenceCore::AdoptChild(TweenCore& child) {
    if (child.endless()) {
        Debug::LogWarning("A tween with endless loops plays its loop once inside a Sequence");
        child.SetLoops(1, LoopType::Restart);
    }
    child.SetParent(this);
    return child.fullDuration();
}

// Keeps items_ sorted by time, then by order number. PlayTimeline relies on this to stop at the
// first item not yet reached.
void SequenceCore::Place(Item item) {
    const auto at =
        std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
    items_.insert(at, std::move(item));
}

void SequenceCore::Shift(double seconds) {
    for (Item& item : items_)
        item.at += seconds;
}

void SequenceCore::Append(std::unique_ptr<TweenCore> child) {
    // Taken before the child's delay is added, so a following Join lines up with the slot and not
    // the delayed start. With duration_ 2, a child of delay 0.5 and span 1 starts at 2.5 and ends
    // the sequence at 3.5, while a joined tween counts from 2.
    lastInsertAt_ = duration_;
    const double span = AdoptChild(*child);
    const double at = duration_ + child->delay();
    duration_ = at + span;
    Place({at, nextOrder_++, span, std::move(child), {}});
}

void SequenceCore::Prepend(std::unique_ptr<TweenCore> child) {
    const double span = AdoptChild(*child);
    const double length = child->delay() + span;
    Shift(length);
    duration_ += length;
    lastInsertAt_ = 0.0;
    // Braced values are evaluated left to right, so delay() is read before child is moved away.
    // The order counts down, which puts a later prepend ahead of an earlier one at the same time.
    Place({child->delay(), --firstOrder_, span, std::move(child), {}});
}

void SequenceCore::Insert(double at, std::unique_ptr<TweenCore> child) {
    lastInsertAt_ = at;
    const double span = AdoptChild(*child);
    const double start = at + child->delay();
    // An insert that ends inside the current length leaves the duration as it is.
    duration_ = std::max(duration_, start + span);
    Place({start, nextOrder_++, span, std::move(child), {}});
}

void SequenceCore::Join(std::unique_ptr<TweenCore> child) {
    Insert(lastInsertAt_, std::move(child));
}

void SequenceCore::AppendInterval(double seconds) {
    duration_ += seconds;
}

void SequenceCore::PrependInterval(double seconds) {
    Shift(seconds);
    duration_ += seconds;
}

void SequenceCore::InsertCallback(double at, Callback<> callback) {
    duration_ = std::max(duration_, at);
    // A null child marks the item as a callback; its span is zero.
    Place({at, nextOrder_++, 0.0, nullptr, std::move(callback)});
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore*)>& visit) const {
    for (const Item& item : items_) {
        if (item.child != nullptr) visit(item.child.get());
    }
}

void SequenceCore::KillChildren(bool withCallbacks) {
    for (Item& item : items_) {
        if (item.child != nullptr) item.child->Kill(withCallbacks);
    }
}

double SequenceCore::TimelineAt(const LegPosition& at) const {
    const double time = TimeInTween(at);
    // An empty timeline also returns here, which keeps the division below from dividing by zero.
    if (ease_ == Ease::Linear || duration_ <= 0.0) return time;
    return duration_ * static_cast<double>(Easing::Evaluate(
                           ease_, static_cast<float>(time / duration_), overshoot_, period_));
}

void SequenceCore::Render(double from, double to, bool first, bool withCallbacks) {
    // The first render starts from the default position whatever `from` says, and passes `first`
    // on so that callbacks at the very start are included.
    const LegPosition a = first ? LegPosition{} : Split(from);
    const LegPosition b = Split(to);
    const bool restarts = loopType_ != LoopType::Yoyo;
    if (first || to >= from) {
        if (a.leg == b.leg) {
            PlayLeg(a.leg, a.time, b.time, first, withCallbacks);
            return;
        }
        PlayLeg(a.leg, a.time, duration_, first, withCallbacks);
        // After a jump from leg 0 to leg 1000 this starts at max(1, 936), so legs 936 to 1000 play
        // and 1 to 935 are skipped.
        for (int64_t leg = std::max(a.leg + 1, b.leg - kMostLoopsPerUpdate); leg <= b.leg; ++leg) {
            if (killed()) return;
            // A restarting loop needs its children back at their starts and its start callbacks
            // due again. A yoyo loop carries on from where the last leg ended, so it neither
            // rewinds nor repeats callbacks at the turn.
            if (restarts) RewindChildren();
            PlayLeg(leg, 0.0, leg == b.leg ? b.time : duration_, restarts, withCallbacks);
        }
        return;
    }
    // Backwards: only a sequence nested in a yoyo sequence, or put back to its start, goes here.
    if (a.leg == b.leg) {
        PlayLeg(a.leg, a.time, b.time, false, withCallbacks);
        return;
    }
    PlayLeg(a.leg, a.time, 0.0, false, withCallbacks);
    for (int64_t leg = a.leg - 1; leg >= b.leg; --leg) {
        if (killed()) return;
        // Mirror of the rewind above: a restarting loop entered from its end needs the children in
        // their final state first.
        if (restarts) FastForwardChildren();
        PlayLeg(leg, duration_, leg == b.leg ? b.time : 0.0, restarts, withCallbacks);
    }
}

void SequenceCore::PlayLeg(int64_t leg, double fromTime, double toTime, bool includeStart,
                           bool withCallbacks) {
    PlayTimeline(TimelineAt({leg, fromTime}), TimelineAt({leg, toTime}), includeStart,
                 withCallbacks);
}

void SequenceCore::PlayTimeline(double from, double to, bool includeStart, bool withCallbacks) {
    // Callbacks are due by the same tolerance as the end of a tween, so one placed where a nested
    // tween ends runs in the frame that tween completes.
    constexpr double tol = kWaitTolerance;
    auto atStart = [&](const Item& item) {
        return includeStart && std::abs(item.at - from) <= tol;
    };
    // Going forward, a callback is due when it lies after `from` and up to `to`, both widened by
    // the tolerance. One at 1.0 runs in the step from 0.9 to 1.0 and not again in the step from
    // 1.0 to 1.1.
    if (to >= from) {
        for (Item& item : items_) {
            if (killed()) return;
            if (item.at > to + tol) break;  // neither it nor anything after it is reached yet
            if (item.child != nullptr) {
                RenderChild(item, to, withCallbacks);
            } else if (withCallbacks && ((item.at > from + tol) || atStart(item))) {
                item.callback();
            }
        }
        return;
    }
    // Backwards the items are undone last to first, so where two children drive the same value the
    // earlier one has the final say. Children not yet rendered have nothing to undo.
    for (size_t i = items_.size(); i-- > 0;) {
        if (killed()) return;
        Item& item = items_[i];
        if (item.child != nullptr) {
            if (item.child->rendered()) RenderChild(item, to, withCallbacks);
        } else if (withCallbacks &&
                   ((item.at < from - tol && item.at >= to - tol) || atStart(item))) {
            item.callback();
        }
    }
}

void SequenceCore::RenderChild(Item& item, double timeline, bool withCallbacks) {
    TweenCore& child = *item.child;
    if (child.killed()) return;
    // A nested tween whose target is gone drops out quietly; the sequence plays on without it.
    if (!child.TargetAlive()) {
        child.Kill(false);
        return;
    }
    if (!child.EnsureStarted()) return;
    // A child at 1 with span 2 gets local time 1.5 at timeline 2.5, and 2 at timeline 5. The clamp
    // lets the forward walk pass finished children too, bringing them exactly to their end.
    double time = std::clamp(timeline - item.at, 0.0, item.span);
    if (time >= item.span - kWaitTolerance) time = item.span;
    // Children already at this time are left alone, so a finished one does not keep overwriting
    // its value while later items play.
    if (child.rendered() && time == child.position()) return;
    child.Goto(time, withCallbacks);
}

// Runs from last to first without callbacks, so a value shared by several children ends at the
// start of the earliest.
void SequenceCore::RewindChildren() {
    for (size_t i = items_.size(); i-- > 0;) {
        TweenCore* child = items_[i].child.get();
        if (child == nullptr || child->killed() || !child->rendered()) continue;
        if (!child->TargetAlive()) {
            child->Kill(false);
            continue;
        }
        child->Goto(0.0, false);
    }
}

void SequenceCore::FastForwardChildren() {
    for (Item& item : items_) {
        TweenCore* child = item.child.get();
        if (child == nullptr || child->killed()) continue;
        if (!child->TargetAlive()) {
            child->Kill(false);
            continue;
        }
        // Children that never played are started here as well, since a backward leg must find them
        // all at their ends. First-to-last order leaves the latest child's value standing.
        if (child->EnsureStarted()) child->Goto(item.span, false);
    }
}

}  // namespace detail

#pragma once
// A handle to a sequence: tweens, intervals and callbacks on one timeline, played as one tween.
//
//   DOTween::Sequence()
//       .AppendInterval(stop * 0.5f)
//       .Append(DOLocalMove(model, end, moveTime))
//       .AppendInterval(stop * 0.5f)
//       .SetLoops(-1, LoopType::Yoyo);
//
// Append puts a tween after everything so far, Join at the same time as the tween added last,
// Insert at a given time, Prepend before everything (moving the rest later). A nested tween's own
// delay moves it later on the timeline, and its loops play inside its place; endless loops play
// once. Callbacks run when the play head crosses them, also when a yoyo loop plays the timeline
// backwards. A sequence can be built until it first plays (the next frame after it is made, or
// when it is completed); only tweens that have not started can go into one, and they then belong
// to it. Its own ease (Linear unless set) bends the whole timeline; it cannot loop incrementally.
#include "platform/tween/Tween.h"

class Sequence : public detail::TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : TweenHandle(id) {}
    // A sequence goes wherever a tween can, into another sequence as well.
    operator Tween() const { return Tween(id_); }
    friend bool operator==(const Sequence& a, const Sequence& b) { return a.id_ == b.id_; }

    Sequence Append(Tween tween) const;
    Sequence Prepend(Tween tween) const;
    Sequence Join(Tween tween) const;
    Sequence Insert(float atPosition, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(Callback<> callback) const;
    Sequence InsertCallback(float atPosition, Callback<> callback) const;
};

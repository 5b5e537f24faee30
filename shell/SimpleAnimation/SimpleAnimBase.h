#pragma once
// The show and hide animations of interface elements: a fade, a scale, a slide, or a scripted
// sequence of other elements' animations, each a component on the element it moves.
//
// Every kind plays its show and its hide as one tween of the tweening engine, from a start state
// to an end state. With the defaults an element puts itself in its hidden state, without
// animation, when it is created, and plays its show animation when it starts. A show waits
// max(timeDelay, 0) first, a hide never waits; both last timeDuration (0.1 s when that is zero or
// less) and run on real time when ignoreTimeScale is set, so that a popup over a frozen game still
// moves. With `immediately` an operation sets its end state at once and calls back at once;
// otherwise it calls back when its tween completes (never, when the tween dies with its target).
// A new request leaves a running tween of the same component alone.
#include <functional>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "shell/SimpleAnimation/TimeTriggerAnim.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimBase : public ::Component {
public:
    using EndCallback = std::function<void()>;

    static constexpr float kDefaultDuration = 0.385f;
    // What a duration of zero or less plays in.
    static constexpr float kShortestDuration = 0.1f;

    Ease showEase = Ease::Unset;  // Unset: the tweening engine's default ease
    Ease hideEase = Ease::Unset;
    bool advancedSetting = true;
    float timeDuration = kDefaultDuration;
    float timeDelay = 0.0f;  // before the show only
    TimeTriggerAnim triggerAnim = TimeTriggerAnim::OnStart;
    bool hideOnAwake = true;
    bool ignoreTimeScale = false;
    bool initialized = false;

    float TimeDuration() const { return timeDuration; }
    void SetTimeDuration(float seconds) { timeDuration = seconds; }
    float TimeDelay() const { return timeDelay; }
    void SetTimeDelay(float seconds) { timeDelay = seconds; }

    virtual void Show(bool immediately);
    virtual void Show(EndCallback onEndStart, bool immediately) = 0;
    virtual void Hide(bool immediately);
    virtual void Hide(EndCallback onEndHide, bool immediately) = 0;
    // The creation hook: Initialize, then the hidden state when hideOnAwake.
    void Awake() override;
    // Once; the kinds add their own look-ups. Every operation makes sure of it first.
    virtual void Initialize();

    void OnEnable() override;
    void Start() override;

protected:
    // The duration both tweens last.
    float PlayDuration() const;
    // Give a kind's tween the settings of a show (ease, delay, clock) or of a hide, and the
    // callback for its end.
    void AsShow(const Tween& tween, EndCallback onEnd) const;
    void AsHide(const Tween& tween, EndCallback onEnd) const;
    // The end of an immediate operation.
    static void CallBack(const EndCallback& onEnd);
};

}  // namespace Kestrelway::SimpleAnimation

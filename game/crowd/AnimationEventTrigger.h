#pragma once
// Relays a model's animation events to whoever listens: the animator on the same object calls
// StartAttack, StopAttack and PlayHitEffect at set points of its clips (events named after them),
// and each raises its callback when anyone subscribed. The boss's weapons hang on these.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/AnimationEvent.h"

class AnimationEventTrigger : public Component, public AnimationEventReceiver {
public:
    static constexpr const char* START_ATTACK = "StartAttack";
    static constexpr const char* STOP_ATTACK = "StopAttack";
    static constexpr const char* PLAY_HIT_EFFECT = "PlayHitEffect";

    Event<> OnAttack;
    Event<> OnStopAttack;
    Event<> OnShowHitEffect;

    void StartAttack();
    void StopAttack();
    void PlayHitEffect();

    // Events with other names belong to other receivers on the object.
    void OnAnimationEvent(const AnimationEvent& event) override;
};

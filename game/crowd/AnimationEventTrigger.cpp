/*
 * Compares the name of an incoming animation event with three constants and raises the matching
 * callback; a name that matches none is ignored, and a callback without listeners is skipped.
 */
#include "game/crowd/AnimationEventTrigger.h"

void AnimationEventTrigger::StartAttack() {
    if (!OnAttack.empty()) OnAttack.Invoke();
}

void AnimationEventTrigger::StopAttack() {
    if (!OnStopAttack.empty()) OnStopAttack.Invoke();
}

void AnimationEventTrigger::PlayHitEffect() {
    if (!OnShowHitEffect.empty()) OnShowHitEffect.Invoke();
}

void AnimationEventTrigger::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == START_ATTACK) {
        StartAttack();
    } else if (event.functionName == STOP_ATTACK) {
        StopAttack();
    } else if (event.functionName == PLAY_HIT_EFFECT) {
        PlayHitEffect();
    }
}

/*
 * Looks up its particle system once at start; each later trigger contact with the ground layer
 * plays it, and a missing system is skipped.
 */
#include "game/stage_objects/EffectControllerOnImpact.h"

#include "game/session/GameConstants.h"
#include "platform/physics/Collider.h"

void EffectControllerOnImpact::Start() {
    particle = GetComponent<ParticleSystem>();
}

void EffectControllerOnImpact::OnTriggerEnter(Collider* other) {
    if (other == nullptr || other->layer() != GameConstants::GROUND_LAYER) return;
    if (ParticleSystem* system = particle.Get()) system->Play();
}

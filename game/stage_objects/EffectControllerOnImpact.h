#pragma once
// Plays the particle system on its own object when something of the ground layer enters its
// trigger: the dust where a hammer lands on the road.
#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

class Collider;

class EffectControllerOnImpact : public Component {
public:
    // Found on the same object at start; without one, impacts show nothing.
    Ref<ParticleSystem> particle;

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
};

#pragma once
// Tints the particles of an effect (a stickman's death, its blood) with the player's colour,
// every time the effect is enabled (for a pooled effect: every time it is taken from the pool).
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/ParticleSystem.h"

class EffectParticleColorSetter : public Component {
public:
    static constexpr float COLOR_SPREAD = 0.05f;

    // The particle systems under the effect when it was last tinted.
    std::vector<Ref<ParticleSystem>> _particleSystems;

    void OnEnable() override;
    // Every particle system under the effect, inactive ones too, gets a random start colour
    // within COLOR_SPREAD of `mainColor` on each channel, opaque.
    void SetParticleColor(Color mainColor);
};

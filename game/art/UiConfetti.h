#pragma once
// Confetti over the interface: coloured bits falling from above the effect's rectangle across
// its whole width, swaying and turning, gone below its bottom edge. Stretch the effect's object
// over the screen.
#include "game/art/UiParticleEffect.h"

class UiConfetti : public UiParticleEffect {
public:
    int _count = 80;
    float _fallTimeMin = 1.8f;  // seconds from the top edge to the bottom one
    float _fallTimeMax = 2.8f;
    float _spread = 0.7f;  // seconds over which the bits set off

protected:
    int ParticleCount() const override { return _count; }
    RectTransform* MakeParticle(GameObject& parent, int index) override;
    void Emit(Particle& particle, int index) override;
    void Place(Particle& particle, float t) override;
};

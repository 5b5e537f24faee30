#pragma once
// Coins bursting out of a point of the interface and flying into the coin counter: each coin pops
// out to a random point around the effect's object, hangs there a moment and then flies to
// `_target`, where it finishes (onParticleFinished), one after the other. Move the effect's object
// to where the coins come from before Play.
#include "game/art/UiParticleEffect.h"

class UiCoinBurst : public UiParticleEffect {
public:
    // Set by its builder.
    Ref<RectTransform> _target;  // where the coins fly to: the coin counter
    int _count = 20;
    float _coinSize = 96.0f;  // canvas units
    // The burst: how far out the coins pop (canvas units) and how long it takes.
    float _burstRadiusMin = 140.0f;
    float _burstRadiusMax = 330.0f;
    float _burstTime = 0.35f;
    float _hangTime = 0.12f;
    // The flight: one coin leaves every `_stagger` seconds, each taking `_flyTime` (plus up to
    // a fifth more, so that they do not arrive in lockstep).
    float _stagger = 0.04f;
    float _flyTime = 0.6f;

    // The longest a coin takes from Play to landing.
    float LongestLife() const;

protected:
    int ParticleCount() const override { return _count; }
    RectTransform* MakeParticle(GameObject& parent, int index) override;
    void Emit(Particle& particle, int index) override;
    void Place(Particle& particle, float t) override;
};

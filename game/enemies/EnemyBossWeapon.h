#pragma once
// A weapon of a boss model: its trigger kills the player's stickmen it touches, but only while
// the weapon is lethal, which the boss's animation events switch on at the start of a swing and
// off at its end. It also plays the swing's hit effect where the blow lands.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class ParticleSystem;

class EnemyBossWeapon : public Component {
public:
    bool _isLethal = false;
    Ref<GameObject> _effectPos;         // set in the model
    Ref<ParticleSystem> _attackEffect;  // set in the model, may be null
    bool _isCustomRotation = false;
    Vector3 _particleRotation{0.0f};  // Euler degrees, when custom

    void Awake() override;

    void SetWeaponLethal();
    void SetWeaponNonLethal();
    // Detaches the hit effect (so it stays where the blow landed while the weapon swings on),
    // turns and moves it to the effect point and plays it. Nothing without an effect.
    void PlayHitEffect();

    void OnTriggerEnter(Collider* other) override;

    bool isLethal() const { return _isLethal; }
};

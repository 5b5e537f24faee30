#pragma once
// The boss on its anchor in the boss segment: builds the theme's boss model under itself, drives
// the model's animator by trigger, and wires the model's weapons to its animation events so that
// they are deadly only between a swing's start and stop events. At each blow it shakes its body
// collider, plays the hit sound with a little pitch spread and buzzes the phone.
//
// A model without weapons or without an animation-event relay is only animated: that boss never
// hurts anyone.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Animator;

class BossController : public Component {
public:
    static constexpr float HIT_PUNCH = 2.0f;
    static constexpr float HIT_PUNCH_TIME = 0.3f;
    static constexpr int HIT_PUNCH_VIBRATO = 10;
    static constexpr float HIT_PUNCH_ELASTICITY = 1.0f;

    std::string _idleParameters = "Idle";
    std::string _runParameter = "Run";
    std::string _attackParameter = "Attack";
    std::string _dieParameter = "Die";
    Ref<Animator> _animator;        // found at set-up
    Ref<GameObject> _bossModel;     // created at set-up
    Ref<GameObject> _bossCollider;  // set in the template
    Event<> OnBossAttack;

    void Awake() override;

    // Builds `bossTemplate` (may be null: then there is no model) under this object.
    void SetUpBossEndGame(const GameObject* bossTemplate);
    void SetIdle();
    void SetRunning();
    void SetAttack();
    void Attack();
    void SetDie();

    // Whether the model's weapons were wired to its animation events.
    bool isArmed() const { return _isArmed; }

private:
    void Fire(const std::string& trigger);

    bool _isArmed = false;
};

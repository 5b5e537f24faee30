/*
 * Places a boss model on this anchor, connects its weapons to its animation events and plays it by
 * animator triggers. Set-up has to come first, since it finds the animator that the state setters
 * fire at. SetAttack only asks for a swing; the blow itself comes later, when the model's hit
 * event calls Attack.
 */
#include "game/enemies/BossController.h"

#include <vector>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/AnimationEventTrigger.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/tween/DOTween.h"
#include "utils/SceneRefs.h"

void BossController::Awake() {
    // Attack uses the collider with no check of its own, so it must be set before the first blow.
    CheckSceneRefs(*this, "BossController", {SCENE_REF(_bossCollider)});
}

void BossController::SetUpBossEndGame(const GameObject* bossTemplate) {
    if (bossTemplate == nullptr) {
        Debug::LogWarning("BossController on \"" + gameObject()->name() +
                          "\": no boss template; the fight runs against an empty place");
        return;
    }
    GameObject* model =
        Instantiate(bossTemplate, transform()->position(), Math::Identity(), transform());
    // Zero local rotation makes the model face the way its anchor does.
    model->transform()->SetLocalRotation(Math::Identity());
    _bossModel = model;
    _animator = model->GetComponentInChildren<Animator>();

    const std::vector<EnemyBossWeapon*> weapons = model->GetComponentsInChildren<EnemyBossWeapon>();
    AnimationEventTrigger* relay = model->GetComponentInChildren<AnimationEventTrigger>();
    if (weapons.empty() || relay == nullptr) {
        Debug::LogWarning("BossController: the boss model \"" + model->name() + "\" has " +
                          (weapons.empty() ? "no weapon" : "no animation-event relay") +
                          "; it will not hurt anyone");
        return;
    }
    for (EnemyBossWeapon* weapon : weapons) {
        relay->OnAttack.AddListener(Callback<>(weapon, &EnemyBossWeapon::SetWeaponLethal));
        relay->OnStopAttack.AddListener(Callback<>(weapon, &EnemyBossWeapon::SetWeaponNonLethal));
        relay->OnShowHitEffect.AddListener(Callback<>(weapon, &EnemyBossWeapon::PlayHitEffect));
    }
    // Added once, outside the loop, so a boss with two weapons still gives one shake and one sound
    // per blow.
    relay->OnShowHitEffect.AddListener(Callback<>(this, &BossController::Attack));
    _isArmed = true;
}

void BossController::Fire(const std::string& trigger) {
    // With no animator the trigger is simply dropped.
    if (Animator* animator = _animator.Get()) animator->SetTrigger(trigger);
}

void BossController::SetIdle() {
    Fire(_idleParameters);
}

void BossController::SetRunning() {
    Fire(_runParameter);
}

void BossController::SetDie() {
    Fire(_dieParameter);
}

void BossController::SetAttack() {
    // With the default prefix, a roll of 0.3 fires "Attack1" and 0.5 fires "Attack2".
    Fire(_attackParameter + (Random::value() < 0.5f ? "1" : "2"));
}

void BossController::Attack() {
    OnBossAttack.Invoke();
    Transform* body = _bossCollider->transform();
    // Stop the old punch before resetting the scale: a blow within 0.3 s of the last would
    // otherwise start from a half-punched size and settle there.
    DOTween::Kill(body);
    body->SetLocalScale(Vector3(1.0f));
    DOPunchScale(body, Vector3(HIT_PUNCH), HIT_PUNCH_TIME, HIT_PUNCH_VIBRATO, HIT_PUNCH_ELASTICITY);
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance()) {
        sound->PlayBossHitSound();
        sound->Vibrate(HapticPreset::RigidImpact);
    }
}

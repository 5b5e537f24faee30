/*
 * Passes stickmen that touch the trigger to AttackByBoss while the flag is up, and places a
 * detached hit effect on request; the effect doesn't look at the flag.
 */
#include "game/enemies/EnemyBossWeapon.h"

#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "utils/SceneRefs.h"

void EnemyBossWeapon::Awake() {
    CheckSceneRefs(*this, "EnemyBossWeapon", {SCENE_REF(_effectPos)});
}

void EnemyBossWeapon::SetWeaponLethal() {
    _isLethal = true;
}

void EnemyBossWeapon::SetWeaponNonLethal() {
    _isLethal = false;
}

void EnemyBossWeapon::PlayHitEffect() {
    ParticleSystem* effect = _attackEffect.Get();
    // A weapon that switched itself off at waking lacks its effect point.
    if (effect == nullptr || !enabled()) return;
    Transform* t = effect->transform();
    const Transform* at = _effectPos->transform();
    // Detached before it is posed, so that the pose set below is a world pose that no swinging
    // parent can shift; on later hits the effect is already free and is just moved again.
    t->SetParent(nullptr, true);
    t->SetRotation(_isCustomRotation ? Math::Euler(_particleRotation) : at->rotation());
    t->SetPosition(at->position());
    effect->Play();
}

void EnemyBossWeapon::OnTriggerEnter(Collider* other) {
    if (!_isLethal || other == nullptr) return;
    GameObject* go = other->gameObject();
    // Tested first, this spares other contacts the component search.
    if (go->layer() != GameConstants::PLAYER_LAYER) return;
    if (auto* stickman = go->GetComponent<SingleStickmanController>()) stickman->AttackByBoss();
}

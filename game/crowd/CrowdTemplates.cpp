#include "game/crowd/CrowdTemplates.h"

#include "game/art/Label.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/EffectParticleColorSetter.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanArt.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/crowd/StickmanMeshAnimator.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/session/GameConstants.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/IPoolable.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace {

// A stickman stands on its feet at its origin: a capsule from the ground to head height, as wide
// as the head (arms brush in a packed crowd), so that a crowd of 500 packs into a disc of about
// 4.3 units and stays on the 10-unit road.
constexpr float STICKMAN_RADIUS = 0.18f;
constexpr float STICKMAN_HEIGHT = 1.6f;
// Enough to settle the pull towards the crowd's centre without making the crowd sluggish.
constexpr float STICKMAN_DRAG = 2.0f;

constexpr float ARROW_RADIUS = 0.15f;
// Longer than the arrow's model: the arrow moves more than a unit per physics step and must not
// pass through a stickman between two steps.
constexpr float ARROW_LENGTH = 2.0f;

constexpr float GROWTH_EFFECT_LIFETIME = 1.5f;

// Puts a pooled effect back into its pool a while after it was taken out.
class ReturnToPoolAfter : public Component, public IPoolable {
public:
    explicit ReturnToPoolAfter(float lifetime = 1.0f) : _lifetime(lifetime) {}
    void OnSpawned() override { PoolManager::Despawn(gameObject(), _lifetime); }

private:
    float _lifetime;
};

GameObject* BuildStickman(bool enemy) {
    // The effects first: they are templates of their own, built into the store beside this one.
    GameObject* dieEffect = Resources::Load(enemy ? CrowdTemplates::ENEMY_UNIT_DEATH_EFFECT
                                                  : CrowdTemplates::UNIT_DEATH_EFFECT);
    GameObject* bloodEffect = Resources::Load(enemy ? CrowdTemplates::ENEMY_BLOOD_POOL_EFFECT
                                                    : CrowdTemplates::BLOOD_POOL_EFFECT);

    GameObject* root = GameObject::Create(enemy ? "EnemyStickman" : "Stickman");
    root->SetLayer(enemy ? GameConstants::ENEMYLAYER : GameConstants::PLAYER_LAYER);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    body->SetFreezeRotation(true);
    body->SetDrag(STICKMAN_DRAG);
    auto* collider = root->AddComponent<CapsuleCollider>();
    collider->SetRadius(STICKMAN_RADIUS);
    collider->SetHeight(STICKMAN_HEIGHT);
    collider->SetDirection(1);
    collider->SetCenter({0.0f, STICKMAN_HEIGHT * 0.5f, 0.0f});

    StickmanArt::AddStickmanModel(*root, enemy);

    auto* stickman = root->AddComponent<SingleStickmanController>();
    stickman->_rigidBody = body;
    stickman->_stickmanCollider = collider;
    stickman->_dieEffect = dieEffect;
    stickman->_bloodPoolEffect = bloodEffect;
    if (Transform* model = root->transform()->Find("Body")) {
        stickman->_meshRenderer = model->GetComponent<MeshRenderer>();
        stickman->_meshAnimator = model->GetComponent<StickmanMeshAnimator>();
    } else {
        stickman->_meshRenderer = root->GetComponentInChildren<MeshRenderer>(true);
        stickman->_meshAnimator = root->GetComponentInChildren<StickmanMeshAnimator>(true);
    }
    return root;
}

// On the player's weapon layer (wooden boxes take its hits) or the enemies' (which passes through
// the enemies' own stickmen).
GameObject* BuildArrow(bool enemy) {
    GameObject* root = GameObject::Create(enemy ? "EnemyArrow" : "Arrow");
    root->SetLayer(enemy ? GameConstants::ENEMYWEAPON : GameConstants::PLAYER_WEAPON_LAYER);
    // Kinematic: the arrow moves itself; the body only lets the physics report its trigger.
    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* trigger = root->AddComponent<CapsuleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(ARROW_RADIUS);
    trigger->SetHeight(ARROW_LENGTH);
    trigger->SetDirection(2);
    root->AddComponent<ArrowController>();
    StickmanArt::AddArrowModel(*root, enemy);
    return root;
}

template <class Dress>
GameObject* BuildEffect(const char* name, Dress dress, bool tinted) {
    GameObject* root = GameObject::Create(name);
    dress(*root);
    if (tinted) root->AddComponent<EffectParticleColorSetter>();
    return root;
}

}  // namespace

namespace CrowdTemplates {

void RegisterCrowdTemplates() {
    Resources::RegisterTemplateOnce(STICKMAN, [] { return BuildStickman(false); });
    Resources::RegisterTemplateOnce(ENEMY_STICKMAN, [] { return BuildStickman(true); });
    Resources::RegisterTemplateOnce(ARROW, [] { return BuildArrow(false); });
    Resources::RegisterTemplateOnce(ENEMY_ARROW, [] { return BuildArrow(true); });
    Resources::RegisterTemplateOnce(GROWTH_EFFECT, [] {
        GameObject* root = BuildEffect("GrowthEffect", &StickmanArt::AddGrowthEffectModel, false);
        root->AddComponent<ReturnToPoolAfter>(GROWTH_EFFECT_LIFETIME);
        return root;
    });
    Resources::RegisterTemplateOnce(NUMBER_EFFECT, [] {
        return BuildEffect("NumberEffect", &StickmanArt::AddNumberEffectModel, false);
    });
    Resources::RegisterTemplateOnce(UNIT_DEATH_EFFECT, [] {
        return BuildEffect(
            "UnitDeathEffect", [](GameObject& root) { StickmanArt::AddDeathEffectModel(root); },
            true);
    });
    Resources::RegisterTemplateOnce(BLOOD_POOL_EFFECT, [] {
        return BuildEffect("BloodPoolEffect", &StickmanArt::AddBloodPoolModel, true);
    });
    Resources::RegisterTemplateOnce(ENEMY_UNIT_DEATH_EFFECT, [] {
        return BuildEffect(
            "EnemyUnitDeathEffect",
            [](GameObject& root) { StickmanArt::AddDeathEffectModel(root, true); }, false);
    });
    Resources::RegisterTemplateOnce(ENEMY_BLOOD_POOL_EFFECT, [] {
        return BuildEffect("EnemyBloodPoolEffect", &StickmanArt::AddBloodPoolModel, false);
    });
}

AbstractStickmanGroupVisual* AddCrowdVisual(GameObject& crowd, bool usePhysics, bool enemy) {
    RegisterCrowdTemplates();

    // Each part is wired before it wakes, wherever the crowd is built.
    GameObject* group = GameObject::Create("StickmanGroup");
    group->SetActive(false);
    group->transform()->SetParent(crowd.transform(), false);
    auto* visual = group->AddComponent<StickmanGroupVisual>();
    visual->_stickmanTemplate = Resources::Load(enemy ? ENEMY_STICKMAN : STICKMAN);
    visual->_arrowTemplate = Resources::Load(enemy ? ENEMY_ARROW : ARROW);
    visual->_isUsingPhysics = usePhysics;
    group->SetActive(true);

    AddNumberIndicator(crowd);
    return visual;
}

void AddNumberIndicator(GameObject& crowd, float height) {
    GameObject* indicatorObject = GameObject::Create("NumberIndicator");
    indicatorObject->SetActive(false);
    indicatorObject->transform()->SetParent(crowd.transform(), false);
    indicatorObject->transform()->SetLocalPosition({0.0f, height, 0.0f});
    TextMesh* text =
        Label::Add(*indicatorObject, {.fontSize = 60, .characterSize = 0.1f, .bold = false});
    auto* indicator = indicatorObject->AddComponent<StickmanNumberIndicator>();
    indicator->_stickmanNumberText = text;
    indicatorObject->SetActive(true);
}

}  // namespace CrowdTemplates

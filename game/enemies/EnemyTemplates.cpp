#include "game/enemies/EnemyTemplates.h"

#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/enemies/EnemyArt.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyEffect.h"
#include "game/enemies/TowerStickmanGroup.h"
#include "game/session/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TextMesh.h"

namespace {

constexpr const char* MELEE_ENEMY = "MeleeEnemy";
constexpr const char* ARCHER_ENEMY = "ArcherEnemy";
constexpr const char* ENEMY_TOWER = "EnemyTower";

// Volleys of a tower whose record leaves them open: five arrows every half second.
constexpr int kTowerArrows = 5;
constexpr float kTowerTimePerAttack = 0.5f;
// The part of the tower that the attackers' stickmen run into: it stays where it is while the
// keep sinks, so that the last hit points can still be taken.
constexpr Vector3 kTowerHitSize{EnemyArt::TOWER_WIDTH + 0.3f, 3.0f, EnemyArt::TOWER_WIDTH + 0.3f};
// Archers on the walk, for show, and where the volleys leave from.
constexpr Vector3 kTowerArchers[] = {
    {-0.85f, 0.0f, 0.75f}, {0.85f, 0.0f, 0.75f}, {0.0f, 0.0f, -0.55f}};
constexpr float kShootPointHeight = 0.9f;  // over the walk
constexpr float kTowerIndicatorHeight = EnemyArt::TOWER_WALK_HEIGHT + 3.3f;
// Enemy counts are read from afar, before the crowd comes: larger than the crowd's own.
constexpr float kIndicatorCharacterSize = 0.16f;

void EnlargeIndicator(GameObject& root) {
    if (Transform* indicator = root.transform()->Find("NumberIndicator")) {
        if (auto* text = indicator->GetComponent<TextMesh>())
            text->SetCharacterSize(kIndicatorCharacterSize);
    }
}

GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

// The enemy's object: its brain and its detection sphere (the brain sets the radius at start), on
// the layer that meets only the crowd's main collider.
EnemyController* AddBrain(GameObject& root, const char* id, bool ranged) {
    root.SetLayer(GameConstants::ENEMY_DETECTION_LAYER);
    auto* detection = root.AddComponent<SphereCollider>();
    detection->SetIsTrigger(true);
    auto* brain = root.AddComponent<EnemyController>();
    brain->_objectID = id;
    brain->_isRange = ranged;
    detection->SetRadius(ranged ? EnemyController::RANGE_DETECTION_RADIUS : brain->fightDistance);
    return brain;
}

void AddAura(GameObject& root) {
    GameObject* effectObject = Child(root, "EnemyEffect");
    GameObject* aura = Child(*effectObject, "Aura");
    EnemyArt::DressAura(*Child(*aura, "Sprite"));
    auto* effect = effectObject->AddComponent<EnemyEffect>();
    effect->_auraEffect = aura;
}

// A group of enemy stickmen in formation, with bows when `ranged`.
GameObject* BuildGroup(const char* id, bool ranged) {
    GameObject* root = GameObject::Create(id);
    AddBrain(*root, id, ranged);
    CrowdTemplates::AddCrowdVisual(*root, false, true);
    EnlargeIndicator(*root);
    AddAura(*root);
    return root;
}

GameObject* BuildTower() {
    CrowdTemplates::RegisterCrowdTemplates();
    GameObject* root = GameObject::Create(ENEMY_TOWER);
    AddBrain(*root, ENEMY_TOWER, true);

    // The visual, wired before it wakes.
    GameObject* tower = Child(*root, "Tower");
    tower->SetActive(false);
    tower->SetLayer(GameConstants::ENEMYLAYER);
    auto* hit = tower->AddComponent<BoxCollider>();
    hit->SetCenter({0.0f, kTowerHitSize.y * 0.5f, 0.0f});
    hit->SetSize(kTowerHitSize);

    GameObject* body = Child(*tower, "TowerBody");
    EnemyArt::DressTowerBody(*body);
    GameObject* walk = Child(*body, "Walk");
    walk->transform()->SetLocalPosition({0.0f, EnemyArt::TOWER_WALK_HEIGHT, 0.0f});
    const GameObject* archerTemplate = Resources::Load(CrowdTemplates::ENEMY_STICKMAN);
    for (const Vector3& at : kTowerArchers) {
        GameObject* archer = Object::Instantiate(archerTemplate, walk->transform());
        archer->transform()->SetLocalPosition(at);
        // They stand on the sinking walk: no physics moves them, and nothing hits them there.
        archer->GetComponent<Rigidbody>()->SetIsKinematic(true);
        archer->GetComponent<SingleStickmanController>()->_stickmanCollider->SetEnabled(false);
    }
    GameObject* shootPoint = Child(*walk, "ShootPoint");
    shootPoint->transform()->SetLocalPosition({0.0f, kShootPointHeight, 0.0f});

    auto* visual = tower->AddComponent<TowerStickmanGroup>();
    visual->_towerBody = body;
    visual->_arrowTemplate = Resources::Load(CrowdTemplates::ENEMY_ARROW);
    visual->ShootPoint = shootPoint;
    visual->_towerHeight = EnemyArt::TOWER_WALL_HEIGHT;
    visual->_numberOfArrows = kTowerArrows;
    visual->_timePerAttack = kTowerTimePerAttack;
    tower->SetActive(true);

    // Over the flag, going down with the keep.
    CrowdTemplates::AddNumberIndicator(*body, kTowerIndicatorHeight);
    EnlargeIndicator(*body);
    return root;
}

}  // namespace

void RegisterEnemyTemplates() {
    const std::string prefix = GameConstants::STAGEOBJECT_PATH;
    Resources::RegisterTemplateOnce(prefix + MELEE_ENEMY,
                                    [] { return BuildGroup(MELEE_ENEMY, false); });
    Resources::RegisterTemplateOnce(prefix + ARCHER_ENEMY,
                                    [] { return BuildGroup(ARCHER_ENEMY, true); });
    Resources::RegisterTemplateOnce(prefix + ENEMY_TOWER, &BuildTower);
}

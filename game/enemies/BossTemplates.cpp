/*
 * Builds the boss end of a level in code and registers it, together with its effects and the
 * themed boss and castle models, as named resource templates. BuildBossSegment lays out the arena,
 * the boss with its collider, the fight camera and the overlay, and stores the pieces in the
 * EndLevelBoss on the root, which drives them later. The themed models are not built into the
 * segment: EndLevelBoss adds the ones its stage's theme gives.
 */
#include <iterator>
#include <string>

#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/BossArt.h"
#include "game/enemies/BossBoardArt.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EndSegmentTemplates.h"
#include "game/enemies/HPBarVisual.h"
#include "game/level/LevelTemplates.h"
#include "game/session/GameConstants.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"

namespace {

constexpr const char* kHitSparks = "Effects/BossHitSparks";
constexpr const char* kDeathBurst = "Effects/BossDeath";

// The arena: the crowd enters at z 0, fights around the fight position, the boss waits in front
// of its castle and runs to meet it.
constexpr float kArenaWidth = 24.0f;
constexpr float kArenaLength = 56.0f;
// These positions are local to the segment root. EndLevelBoss adds its own offsets to the fight
// position, so the crowd stops at z 22 - 5 = 17 and the boss at 22 + 3 = 25, a run of 9 units from
// its start at 34.
constexpr Vector3 kFightPos{0.0f, 0.0f, 22.0f};
constexpr Vector3 kBossStart{0.0f, 0.0f, 34.0f};
constexpr Vector3 kCastlePos{0.0f, 0.0f, 46.0f};
// The boss's body: what the crowd piles against, shaken at every blow.
constexpr float kBodyRadius = 1.5f;
constexpr float kBodyHeight = 6.5f;
// The fight camera: high behind the crowd, looking over it at the boss.
constexpr Vector3 kFightCameraOffset{0.0f, 12.5f, -10.5f};
constexpr Vector3 kFightCameraLookAt{0.0f, 2.0f, 7.5f};
constexpr float kFightCameraFieldOfView = 60.0f;
constexpr int kFightCameraPriority = 20;

// The theme assets name their bosses and castles under these folders, in theme order.
constexpr const char* kThemeFolders[] = {"Bosses/Meadow/", "Bosses/Desert/", "Bosses/Snow/",
                                         "Bosses/Candy/"};
// RegisterBossTemplates indexes the table by theme number, so a new theme needs its folder here,
// at the place of its value in BossArt::Theme.
static_assert(std::size(kThemeFolders) == GameConstants::MAX_THEME_DATA);

GameObject* Child(GameObject* parent, const char* name, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    // With false the child does not keep its world position, so the position set next counts from
    // the parent.
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

GameObject* BuildBossSegment() {
    GameObject* root = GameObject::Create("EndSegment_Boss");
    auto* end = root->AddComponent<EndLevelBoss>();
    EndSegmentTemplates::AddEntrance(*root, kArenaWidth);
    EndSegmentTemplates::AddFloor(*root, kArenaWidth, kArenaLength);

    end->_fightPos = Child(root, "FightPos", kFightPos);
    end->_castlePos = Child(root, "CastlePos", kCastlePos);

    // The boss faces the crowd, down the road.
    GameObject* boss = Child(root, "Boss", kBossStart);
    boss->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* controller = boss->AddComponent<BossController>();
    GameObject* body = Child(boss, "BodyCollider", Vector3(0.0f));
    body->SetLayer(GameConstants::ENEMYLAYER);
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetDirection(1);
    capsule->SetRadius(kBodyRadius);
    capsule->SetHeight(kBodyHeight);
    // The capsule is placed by its centre, so raising it by half its height makes it span y 0 to
    // 6.5, from the boss's feet upwards.
    capsule->SetCenter({0.0f, kBodyHeight * 0.5f, 0.0f});
    controller->_bossCollider = body;
    end->_boss = controller;

    GameObject* target = Child(root, "CamTarget", Vector3(0.0f));
    end->_camTarget = target;
    GameObject* cameraObject = Child(root, "EndGameCamera", Vector3(0.0f));
    auto* camera = cameraObject->AddComponent<VirtualCamera>();
    camera->SetFollow(target->transform());
    camera->SetLookAt(target->transform());
    // World space keeps the camera behind the crowd even if the target turns with the stickman
    // group it is later hung under. The camera sits 12.5 above and 10.5 behind the target and aims
    // 2 above and 7.5 ahead of it, so it looks down 10.5 over 18 units, about 30 degrees.
    camera->SetBindingMode(VirtualCamera::BindingMode::WorldSpace);
    camera->SetFollowOffset(kFightCameraOffset);
    camera->SetLookAtOffset(kFightCameraLookAt);
    camera->SetFieldOfView(kFightCameraFieldOfView);
    camera->SetPriority(kFightCameraPriority);
    // Stays off until Co_Fight switches it on, or its priority could take the view before the
    // fight.
    cameraObject->SetActive(false);
    end->_endGameCamera = cameraObject;

    // Both names are registered in RegisterBossTemplates, which has to run before this segment is
    // built.
    end->_stickmanAttackEffect = Resources::Load(kHitSparks);
    end->_bossDeathEffect = Resources::Load(kDeathBurst);

    const BossBoardArt::Overlay overlay = BossBoardArt::BuildOverlay(*root);
    end->_bonusStickmanCanvas = overlay.board;
    end->_stickmanArrow = overlay.arrow;
    end->_tapToChooseButton = overlay.tapButton;
    end->_bossHP = overlay.healthBar;
    return root;
}

}  // namespace

void RegisterBossTemplates() {
    Resources::RegisterTemplateOnce(kHitSparks, &BossArt::BuildHitSparks);
    Resources::RegisterTemplateOnce(kDeathBurst, &BossArt::BuildDeathBurst);
    for (int i = 0; i < GameConstants::MAX_THEME_DATA; ++i) {
        // The builders below capture the theme by value, since they can run after this pass of the
        // loop is over. For i = 1 the second boss is "Bosses/Desert/SecondBoss", built with true.
        const auto theme = static_cast<BossArt::Theme>(i);
        const std::string folder = kThemeFolders[i];
        Resources::RegisterTemplateOnce(folder + "FirstBoss",
                                        [theme] { return BossArt::BuildBoss(theme, false); });
        Resources::RegisterTemplateOnce(folder + "SecondBoss",
                                        [theme] { return BossArt::BuildBoss(theme, true); });
        Resources::RegisterTemplateOnce(folder + "FirstBossCastle",
                                        [theme] { return BossArt::BuildCastle(theme, false); });
        Resources::RegisterTemplateOnce(folder + "SecondBossCastle",
                                        [theme] { return BossArt::BuildCastle(theme, true); });
    }
    Resources::RegisterTemplateOnce(LevelTemplates::BOSS_END, &BuildBossSegment);
}

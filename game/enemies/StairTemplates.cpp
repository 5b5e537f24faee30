#include "game/enemies/EndLevelStair.h"
#include "game/enemies/EndSegmentTemplates.h"
#include "game/enemies/RewardChestController.h"
#include "game/enemies/StairArt.h"
#include "game/enemies/StairController.h"
#include "game/level/LevelTemplates.h"
#include "game/session/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/TextMesh.h"
#include "platform/render/VirtualCamera.h"

namespace {

// The flat run from the entrance to the first step: long enough for the pyramid to stand
// complete (about two seconds at the climbing speed) before its bottom row reaches the stair.
constexpr float kRunUpLength = 42.0f;
constexpr float kFloorWidth = 12.0f;
// The chest platform's ground reaches back over the last steps, where the stickmen bound for
// the chest land when they hop off the pyramid.
constexpr float kChestLandingReach = 8.0f;

// The transition camera starts where the gameplay camera looks from as the crowd arrives; the
// climbing camera rides behind and above the point the pyramid climbs at, looking up the stair.
constexpr Vector3 kVerticalCamPosition{0.0f, 9.0f, -13.0f};
constexpr Vector3 kVerticalCamLookAt{0.0f, 0.0f, 5.5f};
constexpr Vector3 kRunningCamOffset{0.0f, 11.0f, -17.0f};
constexpr Vector3 kRunningCamLookAhead{0.0f, 3.0f, 7.0f};
constexpr float kCameraFieldOfView = 60.0f;
// Fireworks over the chest.
constexpr Vector3 kFireworksOverChest{0.0f, 14.0f, 4.0f};

GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

VirtualCamera* AddCamera(GameObject& root, const char* name, const Vector3& position,
                         const Vector3& lookAt) {
    GameObject* go = Child(root, name);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(Math::LookRotation(lookAt - position));
    auto* camera = go->AddComponent<VirtualCamera>();
    camera->SetFieldOfView(kCameraFieldOfView);
    // Off until the end starts: an active one would take the view from the menu.
    go->SetActive(false);
    return camera;
}

GameObject* BuildStep(GameObject& steps, const Vector3& size) {
    GameObject* step = Child(steps, "Stair");
    GameObject* body = Child(*step, "StairModel");
    StairArt::DressStep(*body, size);
    TextMesh* label = StairArt::AddStepLabel(*step, size);
    GameObject* left = StairArt::AddConfetti(*step, "ConfetiLeft");
    GameObject* right = StairArt::AddConfetti(*step, "ConfetiRight");
    for (GameObject* confetti : {left, right}) {
        confetti->transform()->SetLocalPosition({0.0f, size.y, 0.0f});
        confetti->SetActive(false);  // thrown only from the step the reward comes from
    }
    auto* controller = step->AddComponent<StairController>();
    controller->_stairModel = body;
    controller->_stairText = label;
    controller->_confetiEffectLeft = left;
    controller->_confetiEffectRight = right;
    step->SetActive(false);
    return step;
}

GameObject* BuildChestRoad(GameObject& root) {
    GameObject* road = Child(root, "ChestRoad");
    StairArt::DressChestRoad(*road);
    GameObject* ground = Child(*road, "Ground");
    ground->SetLayer(GameConstants::GROUND_LAYER);
    auto* collider = ground->AddComponent<BoxCollider>();
    const float length = StairArt::CHEST_ROAD_LENGTH + kChestLandingReach;
    collider->SetSize({StairArt::CHEST_ROAD_WIDTH, 1.0f, length});
    collider->SetCenter(
        {0.0f, StairArt::CHEST_ROAD_TOP - 0.5f, StairArt::CHEST_ROAD_LENGTH - length * 0.5f});
    return road;
}

RewardChestController* BuildChest(GameObject& road) {
    GameObject* chest = Child(road, "Chest");
    chest->transform()->SetLocalPosition(
        {0.0f, StairArt::CHEST_ROAD_TOP, StairArt::CHEST_DISTANCE});
    // Its front, with the lock, towards the stair.
    GameObject* lid = GameObject::Create("Lid");
    StairArt::DressChest(*chest, *lid);
    auto* animator = chest->AddComponent<Animator>(RewardChestController::MakeController());
    auto* pose = lid->AddComponent<ChestLidClip>();
    pose->_animator = animator;
    auto* controller = chest->AddComponent<RewardChestController>();
    controller->_chestAnimator = animator;
    controller->_chestOpenEffect = StairArt::AddChestGlow(*chest);
    controller->_confetiChestEffect = StairArt::AddChestConfetti(*chest);
    // Nothing bursts out of a closed chest, not even for the frame before it is set up.
    controller->_chestOpenEffect->SetActive(false);
    controller->_confetiChestEffect->SetActive(false);
    return controller;
}

GameObject* BuildStair(const char* name, StairType type) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);  // wired before it wakes
    auto* stair = root->AddComponent<EndLevelStair>();
    const Vector3 size = stair->_stairSize;
    EndSegmentTemplates::AddEntrance(*root, size.x);
    EndSegmentTemplates::AddFloor(*root, kFloorWidth, kRunUpLength - size.z * 0.5f);

    GameObject* steps = Child(*root, "Stairs");
    steps->transform()->SetLocalPosition({0.0f, 0.0f, kRunUpLength});
    GameObject* road = BuildChestRoad(*root);
    RewardChestController* chest = BuildChest(*road);

    GameObject* carrier = Child(*root, "StickmansParent");
    GameObject* fakeTarget = Child(*root, "CamFakeTarget");
    GameObject* actualTarget = Child(*root, "CamActualTarget");
    VirtualCamera* vertical =
        AddCamera(*root, "VerticalCam", kVerticalCamPosition, kVerticalCamLookAt);
    VirtualCamera* running =
        AddCamera(*root, "StairRunningCam", kRunningCamOffset, kRunningCamLookAhead);
    running->SetFollow(fakeTarget->transform());
    running->SetLookAt(fakeTarget->transform());
    running->SetFollowOffset(kRunningCamOffset);
    running->SetLookAtOffset(kRunningCamLookAhead);
    GameObject* fireworks = StairArt::AddFireworks(*road);
    fireworks->transform()->SetLocalPosition(kFireworksOverChest +
                                             Vector3(0.0f, 0.0f, StairArt::CHEST_DISTANCE));
    fireworks->SetActive(false);

    stair->_stairType = type;
    stair->_stairTemplate = BuildStep(*steps, size);
    stair->_chestRoad = road;
    stair->_chest = chest;
    stair->_stickmansParent = carrier;
    stair->_fireWorkEffect = fireworks;
    stair->_stairColors = StairArt::StepColors();
    stair->_chestRoadColor = StairArt::TopStepColor();
    stair->_verticalCam = vertical;
    stair->_stairRunningCam = running;
    stair->_camFakeTarget = fakeTarget;
    stair->_camActualTarget = actualTarget;
    root->SetActive(true);
    return root;
}

}  // namespace

void RegisterStairTemplates() {
    Resources::RegisterTemplateOnce(LevelTemplates::STAIR_END,
                                    [] { return BuildStair("EndSegment_Stair", StairType::x5); });
    Resources::RegisterTemplateOnce(LevelTemplates::STAIR_X10_END, [] {
        return BuildStair("EndSegment_StairX10", StairType::x10);
    });
}

// The obstacles' templates. Each is an ObstacleController on the root with its moving part,
// "Model", at the root's origin under a kinematic body; what kills carries an
// ObstacleColliderController on a trigger. Posts that only stand in the way are solid.
#include <memory>
#include <vector>

#include "game/session/GameConstants.h"
#include "game/stage_objects/EffectControllerOnImpact.h"
#include "game/stage_objects/HammerSwingClip.h"
#include "game/stage_objects/ObstacleArt.h"
#include "game/stage_objects/ObstacleColliderController.h"
#include "game/stage_objects/ObstacleController.h"
#include "game/stage_objects/ObstacleModelController.h"
#include "game/stage_objects/ObstacleSlideTrack.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {

using namespace ObstacleArt;

constexpr const char* SPINNING = "SpinningObstacle";
constexpr const char* SLIDING = "SlidingObstacle";
constexpr const char* HAMMER = "HammerObstacle";

// The hammer stands just inside the road's left edge (the road is 10 wide) and strikes its
// left half; a record turned half round puts it on the right.
constexpr float HAMMER_POST_X = -4.55f;
constexpr Vector3 HAMMER_RAISED{0.0f, 0.0f, 15.0f};   // leaning back, away from the road
constexpr Vector3 HAMMER_STRUCK{0.0f, 0.0f, -90.0f};  // lying across the road

GameObject* Child(GameObject* parent, const char* name, const Vector3& at = Vector3(0.0f)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

void Draw(GameObject* go, const std::shared_ptr<Mesh>& mesh,
          const std::vector<std::shared_ptr<Material>>& materials) {
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
}

// A killing trigger box on `go`.
void Lethal(GameObject* go, const Vector3& centre, const Vector3& size) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(centre);
    box->SetSize(size);
    if (go->GetComponent<ObstacleColliderController>() == nullptr)
        go->AddComponent<ObstacleColliderController>();
}

// A solid upright post of `radius` and `height` standing on the road.
void SolidPost(GameObject* go, float radius, float height) {
    auto* post = go->AddComponent<CapsuleCollider>();
    post->SetRadius(radius);
    post->SetHeight(height);
    post->SetCenter({0.0f, height * 0.5f, 0.0f});
}

// The root with its controller, and the model under its kinematic body.
ObstacleController* Obstacle(const char* objectID, ObstacleController::ObstacleSaveData record) {
    GameObject* root = GameObject::Create(objectID);
    auto* obstacle = root->AddComponent<ObstacleController>();
    GameObject* model = Child(root, "Model");
    auto* body = model->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    obstacle->_objectID = objectID;
    obstacle->_model = model;
    obstacle->_delayTime = 0.0f;
    obstacle->_customParameters = record;
    obstacle->_startMoveTarget = record.StartMoveTarget;
    obstacle->_endMoveTarget = record.EndMoveTarget;
    obstacle->_moveTime = record.MoveTime;
    obstacle->_stopTime = record.StopTime;
    obstacle->_rotationSpeed = record.RotationSpeed;
    obstacle->_timeBetweemAction = record.TimeBetweenAction;
    obstacle->_timeWaitAfterAction = record.TimeWaitAfterAction;
    return obstacle;
}

// ---------------------------------------------------------------------------------------------
// Spinning: arms at waist height turning about a post in the middle of the road, in three
// variants chosen remotely: a long bar, a cross of shorter arms, two maces.

void SpinnerArms(GameObject* set, int count, const std::shared_ptr<Mesh>& mesh, float length,
                 float thickness) {
    for (int i = 0; i < count; ++i) {
        GameObject* arm = Child(set, "Arm");
        arm->transform()->SetLocalEulerAngles(
            {0.0f, 360.0f * static_cast<float>(i) / static_cast<float>(count), 0.0f});
        Draw(arm, mesh, DangerMaterials());
        const float reach = length + thickness * 0.5f;
        Lethal(arm, {(SPINNER_ARM_START + reach) * 0.5f, SPINNER_ARM_HEIGHT, 0.0f},
               {reach - SPINNER_ARM_START, thickness, thickness});
    }
}

GameObject* BuildSpinning() {
    ObstacleController::ObstacleSaveData record;
    record.RotationSpeed = 1.0f;
    ObstacleController* obstacle = Obstacle(SPINNING, record);
    GameObject* root = obstacle->gameObject();
    GameObject* model = obstacle->_model.Get();

    GameObject* post = Child(root, "Post");
    Draw(post, SpinnerPostMesh(), FrameMaterials());
    SolidPost(post, SPINNER_POST_RADIUS, SPINNER_POST_HEIGHT);
    Draw(Child(model, "Hub"), SpinnerHubMesh(), DangerMaterials());

    GameObject* bar = Child(model, "BarSet");
    SpinnerArms(bar, 2, BarArmMesh(), BAR_ARM_LENGTH, SPINNER_ARM_THICKNESS);
    GameObject* cross = Child(model, "CrossSet");
    SpinnerArms(cross, 4, CrossArmMesh(), CROSS_ARM_LENGTH, SPINNER_ARM_THICKNESS);
    GameObject* maces = Child(model, "MaceSet");
    SpinnerArms(maces, 2, MaceArmMesh(), MACE_ARM_LENGTH, SPINNER_ARM_THICKNESS * 0.75f);
    for (int i = 0; i < maces->transform()->childCount(); ++i) {
        GameObject* arm = maces->transform()->GetChild(i)->gameObject();
        auto* ball = arm->AddComponent<SphereCollider>();
        ball->SetIsTrigger(true);
        ball->SetCenter({MACE_ARM_LENGTH + MACE_BALL_RADIUS * 0.8f, SPINNER_ARM_HEIGHT, 0.0f});
        ball->SetRadius(MACE_BALL_RADIUS * 1.3f);
    }
    // Until the remote value chooses, the first variant shows.
    cross->SetActive(false);
    maces->SetActive(false);
    auto* variants = model->AddComponent<ObstacleModelController>();
    variants->_obstacleSets = {{1, bar}, {2, cross}, {3, maces}};
    return root;
}

// ---------------------------------------------------------------------------------------------
// Sliding: a banded block sliding to and fro across the road over a dark slot.

GameObject* BuildSliding() {
    ObstacleController::ObstacleSaveData record;
    record.StartMoveTarget = {-3.5f, 0.0f, 0.0f};
    record.EndMoveTarget = {3.5f, 0.0f, 0.0f};
    record.MoveTime = 2.0f;
    record.StopTime = 1.0f;
    ObstacleController* obstacle = Obstacle(SLIDING, record);
    GameObject* root = obstacle->gameObject();

    GameObject* rail = Child(root, "Rail");
    Draw(rail, SlideRailMesh(), FrameMaterials());
    auto* track = rail->AddComponent<ObstacleSlideTrack>();
    track->_obstacle = obstacle;
    track->_blockWidth = SLIDER_WIDTH + 0.2f;

    GameObject* block = Child(obstacle->_model.Get(), "Block");
    Draw(block, SliderBlockMesh(), TrimmedDangerMaterials());
    Lethal(block, {0.0f, SLIDER_LIFT + SLIDER_HEIGHT * 0.5f, 0.0f},
           {SLIDER_WIDTH, SLIDER_HEIGHT, SLIDER_DEPTH});
    return root;
}

// ---------------------------------------------------------------------------------------------
// Hammer: a mallet on a post at the road's edge that slams down across half the road on
// "start" and rises again on "stop", with a puff of dust where it lands.

void AddDust(GameObject* head) {
    // At the face that meets the road, facing away from the head.
    GameObject* impact = Child(head, "Impact", {HAMMER_HEAD_LENGTH * 0.5f, 0.0f, 0.0f});
    impact->transform()->SetLocalRotation(Math::LookRotation(-Math::kRight, Math::kUp));
    auto* face = impact->AddComponent<BoxCollider>();
    face->SetIsTrigger(true);
    face->SetSize({HAMMER_HEAD_RADIUS * 1.6f, HAMMER_HEAD_RADIUS * 1.6f, 0.5f});

    auto* dust = impact->AddComponent<ParticleSystem>();
    dust->SetSharedMaterial(DustMaterial());
    ParticleSystem::MainModule& main = dust->main();
    main.duration = 0.6f;
    main.loop = false;
    main.playOnAwake = false;
    main.startLifetime = {0.45f, 0.85f};
    main.startSpeed = {2.0f, 4.5f};
    main.startSize = {0.4f, 0.75f};
    main.startColor = {Color(0.95f, 0.9f, 0.82f, 0.95f), Color(0.78f, 0.74f, 0.7f, 0.85f)};
    main.gravityModifier = 0.35f;
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    main.maxParticles = 60;
    dust->emission().rateOverTime = 0.0f;
    dust->emission().bursts = {{0.0f, 28, 1, 0.01f, 1.0f}};
    ParticleSystem::ShapeModule& shape = dust->shape();
    shape.shapeType = ParticleSystemShapeType::Hemisphere;
    shape.radius = HAMMER_HEAD_RADIUS;
    dust->sizeOverLifetime() = {true, 1.0f, 1.7f};
    dust->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    impact->AddComponent<EffectControllerOnImpact>();
}

GameObject* BuildHammer() {
    ObstacleController::ObstacleSaveData record;
    record.TimeBetweenAction = 1.0f;
    record.TimeWaitAfterAction = 0.5f;
    ObstacleController* obstacle = Obstacle(HAMMER, record);
    GameObject* root = obstacle->gameObject();

    GameObject* post = Child(root, "Post", {HAMMER_POST_X, 0.0f, 0.0f});
    Draw(post, HammerPostMesh(), FrameMaterials());
    SolidPost(post, 0.3f, HAMMER_PIVOT_HEIGHT);

    GameObject* pivot =
        Child(obstacle->_model.Get(), "Pivot", {HAMMER_POST_X, HAMMER_PIVOT_HEIGHT, 0.0f});
    pivot->transform()->SetLocalEulerAngles(HAMMER_RAISED);
    auto* animator = pivot->AddComponent<Animator>(HammerSwingClip::MakeController());
    auto* swing = pivot->AddComponent<HammerSwingClip>();
    swing->_animator = animator;
    swing->_raisedAngles = HAMMER_RAISED;
    swing->_struckAngles = HAMMER_STRUCK;

    GameObject* arm = Child(pivot, "Arm");
    Draw(arm, HammerArmMesh(), DangerMaterials());
    const float armLength = HAMMER_ARM_LENGTH - HAMMER_HEAD_RADIUS * 0.5f;
    Lethal(arm, {0.0f, armLength * 0.5f, 0.0f},
           {HAMMER_ARM_THICKNESS, armLength, HAMMER_ARM_THICKNESS});

    GameObject* head = Child(pivot, "Head", {0.0f, HAMMER_ARM_LENGTH, 0.0f});
    Draw(head, HammerHeadMesh(), DangerMaterials());
    Lethal(head, Vector3(0.0f),
           {HAMMER_HEAD_LENGTH, HAMMER_HEAD_RADIUS * 2.0f, HAMMER_HEAD_RADIUS * 2.0f});
    AddDust(head);
    return root;
}

void RegisterOnce(const char* objectID, Resources::Factory factory) {
    Resources::RegisterTemplateOnce(std::string(GameConstants::STAGEOBJECT_PATH) + objectID,
                                    std::move(factory));
}

}  // namespace

void RegisterObstacleTemplates() {
    RegisterOnce(SPINNING, &BuildSpinning);
    RegisterOnce(SLIDING, &BuildSliding);
    RegisterOnce(HAMMER, &BuildHammer);
}

/*
 * Builds the two bridge templates in code and registers their builders under resource paths. Each
 * builder creates a root with its bridge component, hangs models and colliders under it through
 * the small helpers, and then gives the component references to the children it works with. The
 * openable bridge gets two halves from one shared builder, facing each other across the gap, and a
 * button that refers back to the root.
 */
#include <memory>
#include <utility>
#include <vector>

#include "game/session/GameConstants.h"
#include "game/stage_objects/Bridge.h"
#include "game/stage_objects/BridgeArt.h"
#include "game/stage_objects/OpenableBridge.h"
#include "game/stage_objects/PlatformButton.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr const char* MOVING_BRIDGE = "LevelObjects/MovingBridge";
constexpr const char* OPENABLE_BRIDGE = "LevelObjects/OpenableBridge";

// The template's own record: a bridge over a 10-unit gap, its button on the road 6 units before.
constexpr float kTemplateLength = 10.0f;
const Vector3 kTemplateButtonAt{0.0f, 0.0f, -6.0f};

// The position is in the parent's space; passing false to SetParent keeps the local pose instead
// of preserving the world pose.
GameObject* Child(GameObject* parent, const char* name, const Vector3& position = Vector3(0.0f)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(position);
    return go;
}

// Materials go by sub-mesh index, so their order must match the mesh: the platform trim takes the
// rim first and the bumpers second.
void AddModel(GameObject* go, const std::shared_ptr<Mesh>& mesh,
              std::vector<std::shared_ptr<Material>> materials) {
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

// Ground under the object's top: a box of `size` whose top face lies at y = 0.
BoxCollider* AddGround(GameObject* go, const Vector3& size) {
    go->SetLayer(GameConstants::GROUND_LAYER);
    auto* ground = go->AddComponent<BoxCollider>();
    // The centre sits half the height down: a platform 0.55 thick gets its centre at -0.275 and
    // spans -0.55 to 0.
    ground->SetCenter({0.0f, -size.y * 0.5f, 0.0f});
    ground->SetSize(size);
    return ground;
}

GameObject* BuildMovingBridge() {
    using namespace BridgeArt;
    GameObject* root = GameObject::Create("MovingBridge");
    auto* bridge = root->AddComponent<Bridge>();

    // Its slab is its first renderer: the one the bridge colours.
    GameObject* platform = Child(root, "BridgePlatform");
    AddModel(platform, PlatformSlabMesh(), {PlatformMaterial()});
    // One unit wide and long like the mesh, because Bridge scales the whole object: at scale 7 by
    // 3 the collider covers 7 by 3 as well.
    AddGround(platform, {1.0f, PLATFORM_THICKNESS, 1.0f});
    // Kinematic: the bridge's tween moves it, and nothing pushes it.
    auto* body = platform->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    AddModel(Child(platform, "Trim"), PlatformTrimMesh(),
             {PlatformRimMaterial(), PlatformBumperMaterial()});
    // This child only serves as the source for copies; Bridge activates the copies it needs when
    // it arranges them.
    platform->SetActive(false);

    bridge->_bridgeTemplate = platform;
    return root;
}

// One half: the door turns about its hinge at its origin; the model lies along the door's +z.
std::pair<GameObject*, GameObject*> BuildHalf(GameObject* root, const char* doorName,
                                              const char* modelName, const Vector3& at,
                                              const Vector3& openEuler) {
    using namespace BridgeArt;
    GameObject* door = Child(root, doorName, at);
    // The template starts with its halves in the open pose, which fits the ground collider being
    // disabled below.
    door->transform()->SetLocalEulerAngles(openEuler);
    AddModel(Child(door, "Hinge"), HingeMesh(), {IronMaterial()});

    // The deck mesh is one unit long and centred, so a half of a 10-unit bridge is scaled to 5 and
    // moved 2.5 along z. It then runs from 0 at the hinge to 5, the middle of the gap.
    GameObject* model = Child(door, modelName, {0.0f, 0.0f, 0.25f * kTemplateLength});
    model->transform()->SetLocalScale({1.0f, 1.0f, 0.5f * kTemplateLength});
    AddModel(model, DeckMesh(), {DeckMaterial()});
    // Walkable only once shut.
    AddGround(model, {DECK_WIDTH, DECK_THICKNESS, 1.0f})->SetEnabled(false);
    // As a child of the model, the trim takes on the same stretch and stays aligned with the deck.
    AddModel(Child(model, "Trim"), DeckTrimMesh(), {GirderMaterial(), IronMaterial()});
    return {door, model};
}

GameObject* BuildButton(GameObject* root) {
    using namespace BridgeArt;
    GameObject* button = Child(root, "Button", kTemplateButtonAt);
    auto* trigger = button->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // With a height of 1.6 and its centre at 0.8, the trigger stands on the button's origin. Its
    // base is a 3 by 3 square around the round plinth.
    trigger->SetCenter({0.0f, 0.8f, 0.0f});
    trigger->SetSize({2.0f * BUTTON_RADIUS, 1.6f, 2.0f * BUTTON_RADIUS});
    AddModel(Child(button, "Plinth"), ButtonPlinthMesh(), {ButtonPlinthMaterial()});
    // The plinth is 0.06 high, so a ring starting at 0.05 sinks slightly into it and leaves no
    // gap.
    AddModel(Child(button, "Ring", {0.0f, 0.05f, 0.0f}), ButtonRingMesh(), {ButtonRingMaterial()});
    GameObject* top = Child(button, "Top", {0.0f, 0.05f, 0.0f});
    AddModel(top, ButtonTopMesh(), {ButtonTopMaterial()});

    auto* press = button->AddComponent<PlatformButton>();
    press->_ObjectToOpen = root;
    press->_buttonTop = top;
    return button;
}

GameObject* BuildOpenableBridge() {
    GameObject* root = GameObject::Create("OpenableBridge");
    auto* bridge = root->AddComponent<OpenableBridge>();
    const auto [frontDoor, frontModel] =
        BuildHalf(root, "FrontBridgeDoor", "FrontBridgeModel", Vector3(0.0f), {90.0f, 0.0f, 0.0f});
    // The far half is hinged at the other end of the gap and turned 180 degrees about y, so that
    // its +z points back towards the front half.
    const auto [backDoor, backModel] =
        BuildHalf(root, "BackBridgeDoor", "BackBridgeModel", {0.0f, 0.0f, kTemplateLength},
                  {90.0f, 180.0f, 0.0f});
    // This must equal the length used to place and scale the halves above, or the component and
    // its model would disagree.
    bridge->_bridgeLength = kTemplateLength;
    bridge->_frontBridgeDoor = frontDoor;
    bridge->_frontBridgeModel = frontModel;
    bridge->_backBridgeDoor = backDoor;
    bridge->_backBridgeModel = backModel;
    bridge->_button = BuildButton(root);
    return root;
}

}  // namespace

// The one function here visible outside; the builders are reached through these two registrations.
void RegisterBridgeTemplates() {
    Resources::RegisterTemplateOnce(MOVING_BRIDGE, &BuildMovingBridge);
    Resources::RegisterTemplateOnce(OPENABLE_BRIDGE, &BuildOpenableBridge);
}

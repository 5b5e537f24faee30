/*
 * Registers the stair and boss level ends, and supplies the two pieces they can be built from: an
 * entrance trigger and a floor slab. Both start at z = 0 of the root and extend forward, so they
 * line up at the segment's near edge.
 */
#include "game/enemies/EndSegmentTemplates.h"

#include <memory>

#include "game/level/LevelTemplates.h"
#include "game/level/RoadMaterial.h"
#include "game/session/GameConstants.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr float kEntranceHeight = 4.0f;
constexpr float kEntranceDepth = 2.0f;

}  // namespace

void RegisterEndSegmentTemplates() {
    RegisterStairTemplates();
    RegisterBossTemplates();
}

namespace EndSegmentTemplates {

void AddEntrance(GameObject& root, float width) {
    auto* trigger = root.AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // Half the height and depth as centre makes the box span y 0 to 4 and z 0 to 2.
    trigger->SetCenter({0.0f, kEntranceHeight * 0.5f, kEntranceDepth * 0.5f});
    trigger->SetSize({width, kEntranceHeight, kEntranceDepth});
}

GameObject* AddFloor(GameObject& root, float width, float length) {
    constexpr float thickness = LevelTemplates::ROAD_THICKNESS;
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(GameConstants::GROUND_LAYER);
    floor->transform()->SetParent(root.transform(), false);
    // The box mesh is centred on its object, so half the length forward makes it begin at z = 0.
    floor->transform()->SetLocalPosition({0.0f, 0.0f, length * 0.5f});
    std::shared_ptr<Mesh> mesh = Mesh::CreateBox({width, thickness, length});
    std::vector<Vector3> vertices = mesh->vertices();
    // Lowering the vertices by half the thickness brings the top to y = 0; the collider's centre
    // below uses the same offset to match.
    for (Vector3& v : vertices)
        v.y -= thickness * 0.5f;
    mesh->SetVertices(std::move(vertices));
    mesh->SetName("EndFloor");
    floor->AddComponent<MeshFilter>(std::move(mesh));
    floor->AddComponent<MeshRenderer>(RoadMaterial());
    auto* ground = floor->AddComponent<BoxCollider>();
    ground->SetCenter({0.0f, -thickness * 0.5f, 0.0f});
    ground->SetSize({width, thickness, length});
    return floor;
}

}  // namespace EndSegmentTemplates

#include "game/level/LevelTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/enemies/EndSegmentTemplates.h"
#include "game/level/RoadMaterial.h"
#include "game/level/RoadSegmentController.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/FallDetector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr float kWidth = LevelTemplates::ROAD_WIDTH;
constexpr float kThickness = LevelTemplates::ROAD_THICKNESS;
constexpr float kHole = LevelTemplates::HOLE_WIDTH;
constexpr float kBase = LevelTemplates::SEGMENT_BASE_LENGTH;
constexpr float kCapDepth = 0.4f;
// Caps stand a little proud of the road so that a cut edge reads as a rim.
constexpr float kCapRise = 0.15f;

// A box of `size` whose centre sits at `centre` in its object's space.
std::shared_ptr<Mesh> BoxMesh(const Vector3& size, const Vector3& centre, const char* name) {
    std::shared_ptr<Mesh> mesh = Mesh::CreateBox(size);
    std::vector<Vector3> vertices = mesh->vertices();
    for (Vector3& v : vertices)
        v += centre;
    mesh->SetVertices(std::move(vertices));
    mesh->SetName(name);
    return mesh;
}

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(GameConstants::GROUND_LAYER);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

void AddModel(GameObject* go, std::shared_ptr<Mesh> mesh) {
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(RoadMaterial());
}

// A slab across [xMin, xMax], top at y = 0 (plus `rise`), centred on z = 0 in its object.
GameObject* Slab(GameObject* parent, const char* name, float xMin, float xMax, float depth,
                 float rise = 0.0f) {
    GameObject* go = Child(parent, name);
    const float height = kThickness + rise;
    AddModel(go, BoxMesh({xMax - xMin, height, depth},
                         {(xMin + xMax) * 0.5f, rise - height * 0.5f, 0.0f}, name));
    return go;
}

// The ground the crowd stands on, modelled kBase long.
GameObject* Body(GameObject* parent, float xMin, float xMax) {
    GameObject* body = Slab(parent, "Body", xMin, xMax, kBase);
    auto* ground = body->AddComponent<BoxCollider>();
    ground->SetCenter({(xMin + xMax) * 0.5f, -kThickness * 0.5f, 0.0f});
    ground->SetSize({xMax - xMin, kThickness, kBase});
    return body;
}

GameObject* BuildStraight() {
    GameObject* root = GameObject::Create("RoadSegment_Straight");
    root->SetLayer(GameConstants::GROUND_LAYER);
    auto* segment = root->AddComponent<RoadSegmentController>();
    const float half = kWidth * 0.5f;
    segment->_segmentType = SegmentType::straight;
    segment->_segmentLength = kBase;
    segment->_middleSegment = Body(root, -half, half);
    segment->_backCover = Slab(root, "BackCover", -half, half, kCapDepth, kCapRise);
    segment->_frontCover = Slab(root, "FrontCover", -half, half, kCapDepth, kCapRise);
    segment->_frontCover->transform()->SetLocalPosition({0.0f, 0.0f, kBase});
    return root;
}

// `side` is -1 for a hole on the left (-x), +1 on the right.
GameObject* BuildHole(SegmentType type, float side, const char* name) {
    GameObject* root = GameObject::Create(name);
    root->SetLayer(GameConstants::GROUND_LAYER);
    auto* segment = root->AddComponent<RoadSegmentController>();
    const float half = kWidth * 0.5f;
    // The road on the far side of the hole, and the hole itself, across x.
    const float roadMin = side < 0.0f ? -half + kHole : -half;
    const float roadMax = side < 0.0f ? half : half - kHole;
    const float holeMin = side < 0.0f ? -half : half - kHole;
    const float holeMax = side < 0.0f ? -half + kHole : half;
    segment->_segmentType = type;
    segment->_segmentLength = kBase;

    GameObject* body = Body(root, roadMin, roadMax);
    segment->_middleSegment = body;
    // Stretched with the body, so it always covers the hole's whole length; it reaches past the
    // road's edge for the stickmen at the rim of a crowd.
    const float overhang = FallDetector::ZONE_OVERHANG;
    FallDetector::AddFallZone(body->transform(), side < 0.0f ? holeMin - overhang : holeMin,
                              side < 0.0f ? holeMax : holeMax + overhang, -kBase * 0.5f,
                              kBase * 0.5f);

    // Next to a full-width piece the normal cap closes the hole's side; next to a gap the
    // empty-road cap closes the narrower body.
    segment->_backCover = Slab(root, "BackCover", holeMin, holeMax, kCapDepth, kCapRise);
    segment->_frontCover = Slab(root, "FrontCover", holeMin, holeMax, kCapDepth, kCapRise);
    segment->_emptyRoadBackCover =
        Slab(root, "EmptyRoadBackCover", roadMin, roadMax, kCapDepth, kCapRise);
    segment->_emptyRoadFrontCover =
        Slab(root, "EmptyRoadFrontCover", roadMin, roadMax, kCapDepth, kCapRise);
    segment->_frontCover->transform()->SetLocalPosition({0.0f, 0.0f, kBase});
    segment->_emptyRoadFrontCover->transform()->SetLocalPosition({0.0f, 0.0f, kBase});
    return root;
}

bool Contains(const auto& paths, std::string_view path) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const char* known) { return path == known; });
}

}  // namespace

bool LevelTemplates::IsRoadSegment(std::string_view path) {
    return Contains(ROAD_SEGMENTS, path);
}

bool LevelTemplates::IsEndSegment(std::string_view path) {
    return Contains(END_SEGMENTS, path);
}

void RegisterLevelTemplates() {
    Resources::RegisterTemplate(LevelTemplates::STRAIGHT_SEGMENT, &BuildStraight);
    Resources::RegisterTemplate(LevelTemplates::LEFT_HOLE_SEGMENT, [] {
        return BuildHole(SegmentType::leftHole, -1.0f, "RoadSegment_LeftHole");
    });
    Resources::RegisterTemplate(LevelTemplates::RIGHT_HOLE_SEGMENT, [] {
        return BuildHole(SegmentType::rightHole, 1.0f, "RoadSegment_RightHole");
    });
    RegisterEndSegmentTemplates();
}

#include "game/enemies/EnemyArt.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "platform/core/BootService.h"
#include "platform/core/Transform.h"

namespace {

const Matrix4x4 kNoFrame(1.0f);

struct EnemyMaterials {
    // The keep: a dark slate stone that stands out from the grey road, darker ledges and
    // battlements, the enemies' red on its banners and flag, a black doorway, a wooden flagpole.
    std::shared_ptr<Material> stone = Toon::Make("TowerStone", Color::FromBytes(92, 86, 104));
    std::shared_ptr<Material> darkStone =
        Toon::Make("TowerDarkStone", Color::FromBytes(58, 52, 68));
    std::shared_ptr<Material> banner =
        Toon::Make("TowerBanner", Color::FromBytes(214, 30, 40), Color::FromBytes(255, 110, 100),
                   Color::FromBytes(120, 10, 20));
    std::shared_ptr<Material> doorway = Toon::Make("TowerDoorway", Color::FromBytes(28, 22, 30));
    std::shared_ptr<Material> wood = Toon::Make("TowerWood", Color::FromBytes(120, 76, 40));
    // The aura: a see-through red disc with a stronger rim.
    std::shared_ptr<Material> aura = Toon::Translucent("EnemyAura", Color(0.95f, 0.1f, 0.1f, 0.3f));
    std::shared_ptr<Material> auraRim =
        Toon::Translucent("EnemyAuraRim", Color(1.0f, 0.15f, 0.12f, 0.75f));
};

const EnemyMaterials& Materials() {
    const EnemyMaterials* live = BootService<EnemyMaterials>::Get();
    assert(live != nullptr && "enemy art is built while no engine runs");
    return *live;
}

using Toon::Dress;

GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(parent.layer());
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

// Sub-meshes: 0 stone, 1 dark stone, 2 red cloth, 3 the doorway, 4 wood.
const std::shared_ptr<Mesh>& TowerMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float w = EnemyArt::TOWER_WIDTH, h = EnemyArt::TOWER_WALL_HEIGHT;
        constexpr float walk = EnemyArt::TOWER_WALK_HEIGHT;
        constexpr float half = w * 0.5f;
        MeshBuilder out;
        // The walls, a little wider at the foot.
        AddBox(out, kNoFrame, {w, h, w}, {0.0f, h * 0.5f, 0.0f});
        AddBox(out, kNoFrame, {w + 0.3f, 0.6f, w + 0.3f}, {0.0f, 0.3f, 0.0f});

        out.UseSubMesh(1);
        // Ledges around the walls, and the walk jutting out over them.
        for (const float y : {1.45f, 2.85f})
            AddBox(out, kNoFrame, {w + 0.12f, 0.14f, w + 0.12f}, {0.0f, y, 0.0f});
        AddBox(out, kNoFrame, {w + 0.6f, walk - h + 0.1f, w + 0.6f},
               {0.0f, (walk + h - 0.1f) * 0.5f, 0.0f});
        // Battlements: a merlon at each corner and in the middle of each side.
        constexpr float reach = half + 0.3f - 0.25f, merlon = 0.5f, merlonHeight = 0.65f;
        for (const float x : {-reach, 0.0f, reach}) {
            for (const float z : {-reach, 0.0f, reach}) {
                if (x == 0.0f && z == 0.0f) continue;
                AddBox(out, kNoFrame, {merlon, merlonHeight, merlon},
                       {x, walk + merlonHeight * 0.5f, z});
            }
        }

        out.UseSubMesh(2);
        // A long banner down the front, a short one on each side, and the flag at the top.
        AddBox(out, kNoFrame, {1.1f, 2.3f, 0.06f}, {0.0f, h - 1.25f, half + 0.04f});
        AddBox(out, kNoFrame, {0.06f, 1.4f, 0.8f}, {half + 0.04f, h - 0.8f, 0.0f});
        AddBox(out, kNoFrame, {0.06f, 1.4f, 0.8f}, {-half - 0.04f, h - 0.8f, 0.0f});
        constexpr float poleTop = walk + 2.6f;
        AddBox(out, kNoFrame, {0.05f, 0.75f, 1.25f}, {0.0f, poleTop - 0.42f, -0.7f});

        out.UseSubMesh(3);
        // The doorway at the foot of the front, and arrow slits above the banner's sides.
        AddBox(out, kNoFrame, {0.9f, 1.3f, 0.06f}, {0.0f, 0.65f, half + 0.17f});
        for (const float x : {-0.95f, 0.95f})
            AddBox(out, kNoFrame, {0.16f, 0.7f, 0.06f}, {x, 2.2f, half + 0.02f});

        out.UseSubMesh(4);
        const Matrix4x4 pole = glm::translate(Matrix4x4(1.0f), Vector3(0.0f, walk, -0.05f));
        AddCylinder(out, pole, 0.07f, poleTop - walk, 8);
        return out.Build("EnemyTower");
    }();
    return mesh;
}

// A unit of flat ground paint facing up: the disc (sub-mesh 0) and its rim (sub-mesh 1).
const std::shared_ptr<Mesh>& AuraMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr int kSegments = 40;
        constexpr float r = EnemyArt::AURA_RADIUS, rim = 0.12f;
        MeshBuilder out;
        const auto at = [](int i, float radius, float y) {
            const float a = 2.0f * Math::kPi * static_cast<float>(i) / kSegments;
            return Vector3(std::cos(a) * radius, y, std::sin(a) * radius);
        };
        const uint32_t centre = out.Vertex(Vector3(0.0f), Math::kUp, {0.5f, 0.5f});
        for (int i = 0; i < kSegments; ++i) {
            const uint32_t a = out.Vertex(at(i, r - rim, 0.0f), Math::kUp, {0.0f, 0.0f});
            const uint32_t b = out.Vertex(at(i + 1, r - rim, 0.0f), Math::kUp, {1.0f, 0.0f});
            out.Triangle(centre, a, b);
        }
        out.UseSubMesh(1);
        for (int i = 0; i < kSegments; ++i) {
            const uint32_t a = out.Vertex(at(i, r - rim, 0.002f), Math::kUp, {0.0f, 0.0f});
            const uint32_t b = out.Vertex(at(i + 1, r - rim, 0.002f), Math::kUp, {1.0f, 0.0f});
            const uint32_t c = out.Vertex(at(i + 1, r, 0.002f), Math::kUp, {1.0f, 1.0f});
            const uint32_t d = out.Vertex(at(i, r, 0.002f), Math::kUp, {0.0f, 1.0f});
            out.Triangle(a, b, c);
            out.Triangle(a, c, d);
        }
        return out.Build("EnemyAura");
    }();
    return mesh;
}

}  // namespace

namespace EnemyArt {

void DressTowerBody(GameObject& body) {
    const EnemyMaterials& m = Materials();
    Dress(*Child(body, "Keep"), TowerMesh(), {m.stone, m.darkStone, m.banner, m.doorway, m.wood});
}

void DressAura(GameObject& sprite) {
    // Just over the road, under the blood a fight leaves.
    sprite.transform()->SetLocalPosition({0.0f, 0.015f, 0.0f});
    Dress(sprite, AuraMesh(), {Materials().aura, Materials().auraRim});
}

}  // namespace EnemyArt

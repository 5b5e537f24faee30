/*
 * Builds the scenery and ground templates of the meadow, desert, snow and candy themes in code,
 * from simple meshes and toon materials. RegisterThemeTemplates is the way in: it ties resource
 * paths to builders, and a builder creates a root object and hangs its parts under it in local
 * space. ThemeData looks the paths up and ThemeSetUpController places copies, so registration has
 * to come before a theme asks for a template, or the lookup answers null. Details meant to be seen
 * sit on the -z side, towards the player; scenery is yawed by at most 40 degrees when placed,
 * which keeps that side in view.
 */
#include "game/level/ThemeTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "game/level/SceneryMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;

// Register puts this in front of the short paths below, giving keys such as
// "LevelThemeObjects/Snow/Snowman". Theme assets name templates by path, so changing the prefix or
// a short path leaves assets with the old spelling without their piece.
constexpr const char* kPrefix = "LevelThemeObjects/";

Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Color::FromBytes(r, g, b);
}

// A toon material whose lit and shaded sides stay in the colour's own family, so pieces read as
// painted rather than lit grey.
MaterialPtr Toon(std::string name, const Color& main) {
    // A new material is made on each call, so a builder that wants several parts to share one
    // keeps the returned pointer and passes it on.
    auto material =
        std::make_shared<Material>(std::string(Material::kDefaultShader), std::move(name));
    material->SetColor("_Color", main);
    // The lit side goes 35% of the way to white and the shaded side keeps 60% of the colour: a
    // channel of 121 becomes about 168 and 73. Alpha is set to 1 last, so the blending and scaling
    // cannot leave either tone see-through.
    material->SetColor("_HColor", Color::Lerp(main, Color::white(), 0.35f).WithAlpha(1.0f));
    material->SetColor("_SColor", (main * 0.6f).WithAlpha(1.0f));
    return material;
}

// Hangs one mesh under `parent`; position, scale and euler angles (in degrees) are all relative to
// that parent. Mesh and material are shared pointers, so repeated parts can use the same ones, as
// the flower stalks do.
GameObject* Part(GameObject* parent, const char* name, const MeshPtr& mesh,
                 const MaterialPtr& material, const Vector3& position,
                 const Vector3& scale = Vector3(1.0f), const Vector3& euler = Vector3(0.0f)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(material);
    return go;
}

// A rod from `from` to `to` in the x-y plane, for bent shapes such as the cane's hook.
void Rod(GameObject* parent, const char* name, const Vector3& from, const Vector3& to, float radius,
         const MaterialPtr& material) {
    // The frustum stands on its own origin and rises along +y, so it is placed at `from` and
    // turned about z until +y points at `to`. For the cactus's left elbow `along` is (-1.1, 0),
    // which gives atan2(1.1, 0) = 90 degrees, and that turns +y to -x. Only x and y enter the
    // angle while the length counts z too, so both ends must have the same z.
    const Vector3 along = to - from;
    const float degrees = std::atan2(-along.x, along.y) * 180.0f / Math::kPi;
    Part(parent, name, SceneryMeshes::Frustum(radius, radius, glm::length(along), 8), material,
         from, Vector3(1.0f), Vector3(0.0f, 0.0f, degrees));
}

// A flat ground far wider and longer than any stage, its top at the object's origin; the theme
// hangs it under the road.
GameObject* Ground(const char* name, const Color& color) {
    // The box is centred on its position, so -0.5 brings the top of the 1-unit slab to y = 0.
    // Along z it runs from 1200 - 1500 = -300 to 2700, leaving ground behind the start of the road
    // as well.
    GameObject* root = GameObject::Create(name);
    Part(root, "Surface", Mesh::CreateBox(Vector3(420.0f, 1.0f, 3000.0f)), Toon(name, color),
         Vector3(0.0f, -0.5f, 1200.0f));
    return root;
}

// ---- Meadow: the friendly green start of the campaign.

GameObject* RoundTree() {
    // The trunk is 3.4 tall and the crown, centred at 4.6 with radius 2, reaches down to about
    // 2.6, so the trunk's top is buried in the leaves and no gap shows.
    GameObject* root = GameObject::Create("RoundTree");
    Part(root, "Trunk", SceneryMeshes::Frustum(0.4f, 0.28f, 3.4f, 6),
         Toon("Bark", Rgb(121, 85, 61)), Vector3(0.0f));
    Part(root, "Crown", SceneryMeshes::Blob(2.0f, 7, 0.12f, 11), Toon("Leaves", Rgb(76, 175, 80)),
         Vector3(0.0f, 4.6f, 0.0f));
    Part(root, "Tuft", SceneryMeshes::Blob(1.3f, 6, 0.12f, 12),
         Toon("LightLeaves", Rgb(139, 205, 80)), Vector3(0.9f, 5.8f, -0.4f));
    return root;
}

// The three leaf blobs overlap into one mass and share a material. The berries lie about 1.26 from
// the middle blob's centre, whose radius is 1.2, so they sit half sunk in its surface on the
// player's side.
GameObject* Bush() {
    GameObject* root = GameObject::Create("Bush");
    const MaterialPtr leaves = Toon("BushLeaves", Rgb(56, 142, 60));
    Part(root, "Middle", SceneryMeshes::Blob(1.2f, 7, 0.1f, 21), leaves, Vector3(0.0f, 0.9f, 0.0f));
    Part(root, "Left", SceneryMeshes::Blob(0.9f, 6, 0.1f, 22), leaves, Vector3(-1.1f, 0.6f, 0.2f));
    Part(root, "Right", SceneryMeshes::Blob(0.8f, 6, 0.1f, 23), leaves,
         Vector3(1.0f, 0.55f, -0.3f));
    Part(root, "Berries", SceneryMeshes::Blob(0.25f, 5, 0.0f, 24),
         Toon("Berries", Rgb(229, 57, 53)), Vector3(0.3f, 1.6f, -1.0f));
    return root;
}

// Shared by the meadow, desert and snow rocks; `name` labels both the root and the stone material.
// It uses up two seeds, `seed` for the boulder and `seed + 1` for the pebble.
GameObject* Rock(const char* name, const Color& color, uint32_t seed) {
    GameObject* root = GameObject::Create(name);
    const MaterialPtr stone = Toon(std::string(name) + "Stone", color);
    // Flattened to a half-height of about 1.3 * 0.8 = 1.04 around y = 0.6, the boulder dips below
    // the origin and looks bedded in rather than balanced on a point.
    Part(root, "Boulder", SceneryMeshes::Blob(1.3f, 6, 0.28f, seed), stone,
         Vector3(0.0f, 0.6f, 0.0f), Vector3(1.3f, 0.8f, 1.1f));
    Part(root, "Pebble", SceneryMeshes::Blob(0.6f, 5, 0.3f, seed + 1), stone,
         Vector3(1.5f, 0.3f, -0.6f));
    return root;
}

// Five flowers share one stalk mesh, one bloom mesh and the stem material; only the petals need a
// material each, because their colours differ.
GameObject* FlowerPatch() {
    GameObject* root = GameObject::Create("FlowerPatch");
    const MaterialPtr stem = Toon("Stem", Rgb(104, 159, 56));
    const MeshPtr stalk = SceneryMeshes::Frustum(0.07f, 0.05f, 1.3f, 4);
    const MeshPtr bloom = SceneryMeshes::Blob(0.32f, 5, 0.1f, 31);
    const struct {
        Vector3 at;
        Color color;
    } flowers[] = {{{0.0f, 0.0f, 0.0f}, Rgb(244, 67, 54)},
                   {{0.8f, 0.0f, 0.5f}, Rgb(255, 235, 59)},
                   {{-0.7f, 0.0f, 0.6f}, Rgb(255, 255, 255)},
                   {{0.4f, 0.0f, -0.8f}, Rgb(171, 71, 188)},
                   {{-0.6f, 0.0f, -0.5f}, Rgb(255, 152, 0)}};
    int n = 0;
    for (const auto& flower : flowers) {
        // The counter gives the petal materials distinct names, "Petals0" to "Petals4".
        const std::string petals = "Petals" + std::to_string(n++);
        Part(root, "Stalk", stalk, stem, flower.at);
        // The stalk is 1.3 tall and the bloom's radius is 0.32, so a centre at 1.35 sinks the
        // stalk's tip into the bloom. A taller stalk needs this offset raised with it.
        Part(root, "Bloom", bloom, Toon(petals, flower.color),
             flower.at + Vector3(0.0f, 1.35f, 0.0f));
    }
    Part(root, "Grass", SceneryMeshes::Blob(1.3f, 6, 0.15f, 32), Toon("Grass", Rgb(124, 179, 66)),
         Vector3(0.0f), Vector3(1.0f, 0.35f, 1.0f));
    return root;
}

// The cap is centred on the stem's top at 1.6 and squashed to a half-height of 1.4 * 0.55 = 0.77,
// so its crown is near 2.37.
GameObject* Mushroom() {
    GameObject* root = GameObject::Create("Mushroom");
    Part(root, "Stem", SceneryMeshes::Frustum(0.45f, 0.35f, 1.6f, 8),
         Toon("MushroomStem", Rgb(255, 243, 224)), Vector3(0.0f));
    Part(root, "Cap", SceneryMeshes::Blob(1.4f, 8, 0.04f, 41),
         Toon("MushroomCap", Rgb(211, 47, 47)), Vector3(0.0f, 1.6f, 0.0f),
         Vector3(1.0f, 0.55f, 1.0f));
    const MaterialPtr spots = Toon("MushroomSpots", Rgb(255, 255, 255));
    const MeshPtr spot = SceneryMeshes::Blob(0.2f, 5, 0.0f, 42);
    // These positions are worked out by hand to lie on the squashed cap. The first is 0.71 from
    // the axis, where the cap's surface is at about 1.6 + 0.77 * 0.86 = 2.27, close to its y of
    // 2.25. Moving or reshaping the cap means moving the spots too, or they float or vanish inside
    // it.
    for (const Vector3& at : {Vector3(0.5f, 2.25f, -0.5f), Vector3(-0.6f, 2.2f, -0.3f),
                              Vector3(0.1f, 2.35f, 0.6f), Vector3(-0.2f, 2.4f, -0.1f)})
        Part(root, "Spot", spot, spots, at);
    return root;
}

// ---- Desert: warm sand and stone after the green.

GameObject* Cactus() {
    // The elbows start at x = -0.3 and 0.3, inside the trunk's radius of about 0.5, so their open
    // ends are hidden. One green material serves the whole plant except the flower.
    GameObject* root = GameObject::Create("Cactus");
    const MaterialPtr green = Toon("CactusGreen", Rgb(85, 139, 47));
    Part(root, "Trunk", SceneryMeshes::Frustum(0.55f, 0.5f, 5.0f, 8), green, Vector3(0.0f));
    Part(root, "Top", SceneryMeshes::Blob(0.5f, 8, 0.0f, 51), green, Vector3(0.0f, 5.0f, 0.0f));
    // Each arm: out sideways, then up, with a round tip.
    Rod(root, "LeftElbow", Vector3(-0.3f, 2.2f, 0.0f), Vector3(-1.4f, 2.2f, 0.0f), 0.32f, green);
    // The arm starts 0.3 below the elbow's axis, about the elbow's own radius, so it covers the
    // elbow's outer end and closes the corner.
    Rod(root, "LeftArm", Vector3(-1.4f, 1.9f, 0.0f), Vector3(-1.4f, 3.8f, 0.0f), 0.32f, green);
    Part(root, "LeftTip", SceneryMeshes::Blob(0.32f, 6, 0.0f, 52), green,
         Vector3(-1.4f, 3.8f, 0.0f));
    Rod(root, "RightElbow", Vector3(0.3f, 3.0f, 0.0f), Vector3(1.3f, 3.0f, 0.0f), 0.3f, green);
    Rod(root, "RightArm", Vector3(1.3f, 2.7f, 0.0f), Vector3(1.3f, 4.2f, 0.0f), 0.3f, green);
    Part(root, "RightTip", SceneryMeshes::Blob(0.3f, 6, 0.0f, 53), green,
         Vector3(1.3f, 4.2f, 0.0f));
    Part(root, "Flower", SceneryMeshes::Blob(0.22f, 5, 0.1f, 54),
         Toon("CactusFlower", Rgb(240, 98, 146)), Vector3(0.0f, 5.5f, 0.0f));
    return root;
}

// The barrel's top is at about 0.8 + 0.85 = 1.65, which is why the bloom is centred at 1.7: its
// lower half stays sunk in the flesh.
GameObject* BarrelCactus() {
    GameObject* root = GameObject::Create("BarrelCactus");
    Part(root, "Barrel", SceneryMeshes::Blob(1.0f, 10, 0.04f, 61),
         Toon("BarrelGreen", Rgb(104, 159, 56)), Vector3(0.0f, 0.8f, 0.0f),
         Vector3(1.0f, 0.85f, 1.0f));
    Part(root, "Bloom", SceneryMeshes::Blob(0.3f, 5, 0.1f, 62),
         Toon("BarrelBloom", Rgb(255, 167, 38)), Vector3(0.0f, 1.7f, 0.0f));
    Part(root, "Pup", SceneryMeshes::Blob(0.5f, 8, 0.04f, 63), Toon("PupGreen", Rgb(124, 179, 66)),
         Vector3(1.2f, 0.4f, 0.3f));
    return root;
}

// Both blobs are wide and flat and reach below the origin, so only a low hump shows. The sand
// extends about 5.1 to either side and rises 3 * 0.4 = 1.2.
GameObject* Dune() {
    GameObject* root = GameObject::Create("Dune");
    Part(root, "Sand", SceneryMeshes::Blob(3.0f, 9, 0.06f, 71),
         Toon("DuneSand", Rgb(230, 190, 128)), Vector3(0.0f), Vector3(1.7f, 0.4f, 1.0f));
    Part(root, "Ridge", SceneryMeshes::Blob(1.8f, 8, 0.06f, 72),
         Toon("DuneRidge", Rgb(214, 170, 106)), Vector3(1.6f, 0.3f, 0.8f),
         Vector3(1.4f, 0.45f, 1.0f));
    return root;
}

GameObject* Mesa() {
    GameObject* root = GameObject::Create("Mesa");
    Part(root, "Base", Mesh::CreateBox(Vector3(4.2f, 2.6f, 3.2f)),
         Toon("MesaBase", Rgb(191, 96, 54)), Vector3(0.0f, 1.3f, 0.0f));
    Part(root, "Band", Mesh::CreateBox(Vector3(3.4f, 1.6f, 2.6f)),
         Toon("MesaBand", Rgb(222, 133, 82)), Vector3(0.2f, 3.4f, 0.1f));
    Part(root, "Cap", Mesh::CreateBox(Vector3(2.2f, 0.9f, 1.8f)), Toon("MesaCap", Rgb(171, 80, 45)),
         Vector3(0.4f, 4.65f, 0.0f));
    return root;
}

// ---- Snow: a cold, quiet forest.

GameObject* SnowyPine() {
    // Cones are frustums with a top radius of 0. They overlap on the way up, 1.1 to 3.9, 2.6 to
    // 5.0 and 4.0 to 6.0, so no bare trunk shows between the tiers.
    GameObject* root = GameObject::Create("SnowyPine");
    Part(root, "Trunk", SceneryMeshes::Frustum(0.32f, 0.26f, 1.4f, 6),
         Toon("PineBark", Rgb(93, 64, 55)), Vector3(0.0f));
    const MaterialPtr needles = Toon("Needles", Rgb(46, 110, 80));
    Part(root, "Lower", SceneryMeshes::Frustum(2.1f, 0.0f, 2.8f, 7), needles,
         Vector3(0.0f, 1.1f, 0.0f));
    Part(root, "Middle", SceneryMeshes::Frustum(1.7f, 0.0f, 2.4f, 7), needles,
         Vector3(0.0f, 2.6f, 0.0f));
    Part(root, "Upper", SceneryMeshes::Frustum(1.2f, 0.0f, 2.0f, 7), needles,
         Vector3(0.0f, 4.0f, 0.0f));
    // The snowcap ends at y = 6, the same tip as the upper cone. At y = 5 that cone is 0.6 wide in
    // radius, and 0.62 here keeps the snow just outside the needles instead of flickering against
    // them.
    Part(root, "Snowcap", SceneryMeshes::Frustum(0.62f, 0.0f, 1.0f, 7),
         Toon("PineSnow", Rgb(245, 250, 255)), Vector3(0.0f, 5.0f, 0.0f));
    return root;
}

// The balls overlap, with the base reaching about 2.15, the body spanning 1.7 to 3.4 and the head
// 3.1 to 4.3, so they read as packed together.
GameObject* Snowman() {
    GameObject* root = GameObject::Create("Snowman");
    const MaterialPtr snow = Toon("SnowmanSnow", Rgb(250, 250, 255));
    const MaterialPtr coal = Toon("Coal", Rgb(38, 38, 44));
    Part(root, "Base", SceneryMeshes::Blob(1.15f, 8, 0.04f, 81), snow, Vector3(0.0f, 1.0f, 0.0f));
    Part(root, "Body", SceneryMeshes::Blob(0.85f, 8, 0.04f, 82), snow, Vector3(0.0f, 2.55f, 0.0f));
    Part(root, "Head", SceneryMeshes::Blob(0.6f, 8, 0.03f, 83), snow, Vector3(0.0f, 3.7f, 0.0f));
    // Facing the player, who looks along +z.
    Part(root, "Carrot", SceneryMeshes::Frustum(0.13f, 0.0f, 0.8f, 5),
         Toon("Carrot", Rgb(255, 138, 38)), Vector3(0.0f, 3.7f, -0.5f), Vector3(1.0f),
         Vector3(-90.0f, 0.0f, 0.0f));
    const MeshPtr dot = SceneryMeshes::Blob(0.08f, 4, 0.0f, 84);
    // Two eyes, then two buttons. Each lies close to the surface of its ball on the -z side: an
    // eye is about 0.58 from the centre of the head, whose radius is 0.6. Resizing the head or
    // body means moving these as well.
    for (const Vector3& at : {Vector3(-0.2f, 3.85f, -0.52f), Vector3(0.2f, 3.85f, -0.52f),
                              Vector3(0.0f, 2.7f, -0.83f), Vector3(0.0f, 2.35f, -0.84f)})
        Part(root, "Coal", dot, coal, at);
    Part(root, "Brim", SceneryMeshes::Frustum(0.65f, 0.65f, 0.08f, 10), coal,
         Vector3(0.0f, 4.18f, 0.0f));
    // The hat starts at 4.25, just under the brim's top at 4.26, so the two join without a seam.
    Part(root, "Hat", SceneryMeshes::Frustum(0.42f, 0.42f, 0.65f, 10), coal,
         Vector3(0.0f, 4.25f, 0.0f));
    return root;
}

// A cluster of four spikes, each a six-sided prism with a pointed cone on top.
GameObject* IceCrystal() {
    GameObject* root = GameObject::Create("IceCrystal");
    const MaterialPtr ice = Toon("Ice", Rgb(160, 216, 245));
    const MaterialPtr paleIce = Toon("PaleIce", Rgb(215, 240, 252));
    const struct {
        Vector3 at;
        float height, radius, tilt;
        bool pale;
    } spikes[] = {{{0.0f, 0.0f, 0.0f}, 3.4f, 0.55f, 0.0f, false},
                  {{-0.7f, 0.0f, 0.2f}, 2.2f, 0.4f, 18.0f, true},
                  {{0.7f, 0.0f, -0.1f}, 2.6f, 0.45f, -15.0f, false},
                  {{0.1f, 0.0f, 0.7f}, 1.6f, 0.35f, 0.0f, true}};
    for (const auto& spike : spikes) {
        // Prism and point hang under a shard object of their own so that the tilt turns them
        // together about the spike's foot; tilting them one by one would pull the point off the
        // prism. A positive tilt leans towards -x, so the side spikes at x = -0.7 (18 degrees) and
        // 0.7 (-15 degrees) both lean outwards.
        GameObject* shard = GameObject::Create("Shard");
        shard->transform()->SetParent(root->transform(), false);
        shard->transform()->SetLocalPosition(spike.at);
        shard->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, spike.tilt));
        const MaterialPtr& material = spike.pale ? paleIce : ice;
        Part(shard, "Prism", SceneryMeshes::Frustum(spike.radius, spike.radius, spike.height, 6),
             material, Vector3(0.0f));
        // The cone has the prism's radius and starts at its top. Its height adds to the spike's:
        // the tallest is 3.4 + 0.55 * 1.6 = 4.28 in all.
        Part(shard, "Point", SceneryMeshes::Frustum(spike.radius, 0.0f, spike.radius * 1.6f, 6),
             material, Vector3(0.0f, spike.height, 0.0f));
    }
    return root;
}

// Rock is given 91 and so uses seeds 91 and 92; the snow takes the next one, 93. The flattened
// snow blob spans about 0.71 to 1.59 in y and wraps the upper part of the boulder.
GameObject* SnowRock() {
    GameObject* root = Rock("SnowRock", Rgb(120, 130, 148), 91);
    Part(root, "Snow", SceneryMeshes::Blob(1.25f, 6, 0.15f, 93),
         Toon("RockSnow", Rgb(245, 250, 255)), Vector3(0.0f, 1.15f, 0.0f),
         Vector3(1.2f, 0.35f, 1.0f));
    return root;
}

// Both blobs are flattened to nearly the same height, about 0.99 for the drift and 0.2 + 0.78 =
// 0.98 for the mound, and overlap into one long bank.
GameObject* SnowDrift() {
    GameObject* root = GameObject::Create("SnowDrift");
    const MaterialPtr snow = Toon("DriftSnow", Rgb(236, 244, 252));
    Part(root, "Drift", SceneryMeshes::Blob(2.2f, 8, 0.1f, 95), snow, Vector3(0.0f),
         Vector3(1.5f, 0.45f, 1.0f));
    Part(root, "Mound", SceneryMeshes::Blob(1.3f, 7, 0.1f, 96), snow, Vector3(-1.8f, 0.2f, 0.6f),
         Vector3(1.0f, 0.6f, 1.0f));
    return root;
}

// ---- Candy: the sweet reward of the last block.

GameObject* Lollipop() {
    GameObject* root = GameObject::Create("Lollipop");
    Part(root, "Stick", SceneryMeshes::Frustum(0.13f, 0.13f, 4.4f, 6),
         Toon("LollipopStick", Rgb(255, 250, 240)), Vector3(0.0f));
    // The candy disc faces the road's direction of travel, towards the player.
    const Vector3 faceThePlayer(-90.0f, 0.0f, 0.0f);
    // Turning by -90 degrees about x sends the frustum's +y to -z, so the disc's thickness grows
    // from its position towards the player: from z = 0.2 to -0.2. Its lower edge is near 5.6 - 1.5
    // = 4.1, below the stick's top at 4.4, so the stick runs into the candy.
    Part(root, "Candy", SceneryMeshes::Frustum(1.5f, 1.5f, 0.4f, 14),
         Toon("LollipopPink", Rgb(255, 105, 180)), Vector3(0.0f, 5.6f, 0.2f), Vector3(1.0f),
         faceThePlayer);
    // Thickness and z grow together as the discs get smaller: 0.46 from z = 0.23, then 0.52 from
    // 0.26. Each smaller disc thus stands out 0.03 further on both faces, and the rings show from
    // front and back.
    Part(root, "Swirl", SceneryMeshes::Frustum(0.95f, 0.95f, 0.46f, 14),
         Toon("LollipopWhite", Rgb(255, 240, 250)), Vector3(0.0f, 5.6f, 0.23f), Vector3(1.0f),
         faceThePlayer);
    Part(root, "Centre", SceneryMeshes::Frustum(0.45f, 0.45f, 0.52f, 10),
         Toon("LollipopCore", Rgb(186, 104, 200)), Vector3(0.0f, 5.6f, 0.26f), Vector3(1.0f),
         faceThePlayer);
    return root;
}

GameObject* CandyCane() {
    GameObject* root = GameObject::Create("CandyCane");
    const MaterialPtr red = Toon("CaneRed", Rgb(229, 57, 53));
    const MaterialPtr white = Toon("CaneWhite", Rgb(255, 250, 250));
    constexpr float kRadius = 0.3f, kSegment = 0.8f;
    // The stripe count runs on through both loops, so the colours keep alternating where the shaft
    // meets the hook: the shaft's five pieces end on red (stripe 4) and the hook begins with white
    // (stripe 5).
    int stripe = 0;
    for (int i = 0; i < 5; ++i, ++stripe) {
        Rod(root, "Shaft", Vector3(0.0f, kSegment * static_cast<float>(i), 0.0f),
            Vector3(0.0f, kSegment * static_cast<float>(i + 1), 0.0f), kRadius,
            stripe % 2 ? white : red);
    }
    // The hook bends over an arc to the right, round joints hiding the seams.
    const float top = kSegment * 5.0f, bend = 0.8f;
    // The arc's centre lies `bend` to the right of the shaft's top, so the hook starts exactly
    // where the shaft ends.
    const Vector3 centre(bend, top, 0.0f);
    Vector3 previous(0.0f, top, 0.0f);
    for (int i = 1; i <= 4; ++i, ++stripe) {
        // The angle falls from 180 degrees to 0 in four steps of 45. The first piece ends at 135
        // degrees, about (0.23, 4.57), and the last at 0 degrees, (1.6, 4.0). All points keep z =
        // 0, as Rod requires.
        const float angle = Math::kPi * (1.0f - static_cast<float>(i) / 4.0f);
        const Vector3 next = centre + Vector3(std::cos(angle), std::sin(angle), 0.0f) * bend;
        const MaterialPtr& material = stripe % 2 ? white : red;
        Rod(root, "Hook", previous, next, kRadius, material);
        // The joint has the rod's radius and the colour of the piece it ends; the last one rounds
        // off the tip of the cane.
        Part(root, "Joint", SceneryMeshes::Blob(kRadius, 8, 0.0f, 101), material, next);
        previous = next;
    }
    return root;
}

// The wrapper widens to 1.25 at its rim, and the frosting's radius of 1.3 lets it bulge just over
// the edge. Frosting, swirl and cherry each start below the top of the layer beneath, so the stack
// has no gaps.
GameObject* Cupcake() {
    GameObject* root = GameObject::Create("Cupcake");
    Part(root, "Wrapper", SceneryMeshes::Frustum(0.95f, 1.25f, 1.3f, 12),
         Toon("Wrapper", Rgb(129, 212, 250)), Vector3(0.0f));
    const MaterialPtr frosting = Toon("Frosting", Rgb(255, 205, 225));
    Part(root, "Frosting", SceneryMeshes::Blob(1.3f, 9, 0.08f, 111), frosting,
         Vector3(0.0f, 1.45f, 0.0f), Vector3(1.0f, 0.65f, 1.0f));
    Part(root, "Swirl", SceneryMeshes::Blob(0.85f, 8, 0.08f, 112), frosting,
         Vector3(0.0f, 2.1f, 0.0f), Vector3(1.0f, 0.7f, 1.0f));
    Part(root, "Cherry", SceneryMeshes::Blob(0.32f, 7, 0.0f, 113), Toon("Cherry", Rgb(211, 47, 47)),
         Vector3(0.0f, 2.75f, 0.0f));
    return root;
}

// `size` scales body and dome alike, so a drop keeps its proportions, while `at` stays unscaled.
GameObject* Gumdrops() {
    GameObject* root = GameObject::Create("Gumdrops");
    const struct {
        Vector3 at;
        float size;
        Color color;
    } drops[] = {{{0.0f, 0.0f, 0.0f}, 1.0f, Rgb(128, 222, 170)},
                 {{1.6f, 0.0f, 0.5f}, 0.75f, Rgb(255, 213, 79)},
                 {{-1.4f, 0.0f, 0.4f}, 0.85f, Rgb(186, 104, 200)}};
    int n = 0;
    for (const auto& drop : drops) {
        const MaterialPtr sugar = Toon("Gumdrop" + std::to_string(n++), drop.color);
        Part(root, "Body",
             SceneryMeshes::Frustum(1.1f * drop.size, 0.7f * drop.size, 1.2f * drop.size, 9), sugar,
             drop.at);
        // The dome has the body's top radius and is centred on its top, so the two meet flush.
        // Flattened to 0.6 it adds 0.42 * size, which makes a drop of size 1 about 1.2 + 0.42 =
        // 1.62 tall.
        Part(root, "Dome", SceneryMeshes::Blob(0.7f * drop.size, 8, 0.0f, 121), sugar,
             drop.at + Vector3(0.0f, 1.2f * drop.size, 0.0f), Vector3(1.0f, 0.6f, 1.0f));
    }
    return root;
}

void Register(const char* path, Resources::Factory factory) {
    Resources::RegisterTemplate(std::string(kPrefix) + path, std::move(factory));
}

}  // namespace

// Links each path to its builder; the builders are handed over as factories and not called here. A
// new piece needs a line here and its full path in a theme asset before it can appear on a road.
void RegisterThemeTemplates() {
    Register("Meadow/RoundTree", &RoundTree);
    Register("Meadow/Bush", &Bush);
    // Rock and Ground take arguments, so a lambda fixes them and leaves a factory without
    // parameters. The meadow's seeds 1 and 2 and the desert's 7 and 8 do not overlap.
    Register("Meadow/Rock", [] { return Rock("Rock", Rgb(158, 158, 158), 1); });
    Register("Meadow/FlowerPatch", &FlowerPatch);
    Register("Meadow/Mushroom", &Mushroom);
    // Grounds are registered in the same way as scenery; what hangs one under the road is the
    // theme asset naming its path as the under-road object.
    Register("Meadow/Ground", [] { return Ground("MeadowGround", Rgb(124, 179, 66)); });

    Register("Desert/Cactus", &Cactus);
    Register("Desert/BarrelCactus", &BarrelCactus);
    Register("Desert/Dune", &Dune);
    Register("Desert/Mesa", &Mesa);
    Register("Desert/DesertRock", [] { return Rock("DesertRock", Rgb(176, 121, 84), 7); });
    Register("Desert/Ground", [] { return Ground("DesertGround", Rgb(240, 208, 150)); });

    Register("Snow/SnowyPine", &SnowyPine);
    Register("Snow/Snowman", &Snowman);
    Register("Snow/IceCrystal", &IceCrystal);
    Register("Snow/SnowRock", &SnowRock);
    Register("Snow/SnowDrift", &SnowDrift);
    Register("Snow/Ground", [] { return Ground("SnowGround", Rgb(232, 242, 250)); });

    Register("Candy/Lollipop", &Lollipop);
    Register("Candy/CandyCane", &CandyCane);
    Register("Candy/Cupcake", &Cupcake);
    Register("Candy/Gumdrops", &Gumdrops);
    Register("Candy/Ground", [] { return Ground("CandyGround", Rgb(255, 204, 228)); });
}

/*
 * Builds the visible parts of the stair, the chest and their particle effects out of boxes, toon
 * materials and particle systems. Meshes are built on first use and kept in function statics,
 * while materials are fetched from the boot service on each call, so the dressing functions need a
 * running engine. Callers pass in the objects to dress or to hang children on. The chest's box,
 * lid, hinge and effects take their places from one shared size, so they move together when it
 * changes.
 */
#include "game/enemies/StairArt.h"

#include <cassert>

#include "game/art/Label.h"
#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "platform/core/BootService.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace {

// The identity: boxes are laid out directly in their mesh's own space.
const Matrix4x4 kNoFrame(1.0f);

// Each block reaches this many rises below its tread, so that no gap shows under a step seen
// from the climbing camera.
constexpr float kStepDepthInRises = 3.0f;
constexpr float kNoseHeight = 0.16f;
constexpr float kNoseDepth = 0.3f;

// Step labels: big, bold, on the tread's front half.
constexpr float kLabelCharacterSize = 0.24f;
constexpr int kLabelFontSize = 60;
constexpr float kLabelInset = 0.62f;  // from the tread's front edge, as a share of its depth
// Clears the nose, whose top stands 0.01 above the tread.
constexpr float kLabelLift = 0.02f;

// Colours the steps take in turn: bright and far apart, so that neighbours never look alike.
std::shared_ptr<Material> Bright(const char* name, Color main) {
    // Adds a lighter and a darker tone to the main one: (240, 60, 80) gets about (244, 109, 124)
    // and (149, 37, 50). The darker one's alpha is set to 1 whatever the scaling did to it.
    return Toon::Make(name, main, Color::Lerp(main, Color::white(), 0.25f),
                      (main * 0.62f).WithAlpha(1.0f));
}

std::shared_ptr<Material> Particles() {
    auto material = std::make_shared<Material>("Stickfolk/Particle", "StairParticle");
    material->SetRenderQueue(3000);
    return material;
}

struct StairMaterials {
    std::vector<std::shared_ptr<Material>> steps{
        Bright("StairRed", Color::FromBytes(240, 60, 80)),
        Bright("StairOrange", Color::FromBytes(255, 140, 30)),
        Bright("StairGreen", Color::FromBytes(40, 200, 90)),
        Bright("StairCyan", Color::FromBytes(20, 190, 230)),
        Bright("StairBlue", Color::FromBytes(60, 100, 245)),
        Bright("StairPurple", Color::FromBytes(170, 70, 230)),
    };
    std::shared_ptr<Material> gold = Bright("StairGold", Color::FromBytes(255, 196, 30));
    std::shared_ptr<Material> nose = Toon::Make("StairNose", Color::FromBytes(255, 255, 250));
    std::shared_ptr<Material> pedestal = Bright("ChestPedestal", Color::FromBytes(236, 168, 40));
    std::shared_ptr<Material> wood = Toon::Make("ChestWood", Color::FromBytes(150, 82, 36));
    std::shared_ptr<Material> band = Bright("ChestBand", Color::FromBytes(255, 200, 40));
    std::shared_ptr<Material> inside = Toon::Make("ChestInside", Color::FromBytes(255, 236, 120));
    std::shared_ptr<Material> particles = Particles();
};

// Looked up anew each time: a reference kept in a static, as the meshes are, would outlive the
// boot that made the materials.
const StairMaterials& Materials() {
    const StairMaterials* live = BootService<StairMaterials>::Get();
    assert(live != nullptr && "stair art is built while no engine runs");
    return *live;
}

using Toon::Dress;

// The child keeps its local pose under the new parent, so it starts at the parent's origin and
// takes on its scale. The parent's layer is not copied.
GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

// Sub-meshes: 0 the block, 1 the nose along the tread's front edge.
std::shared_ptr<Mesh> StepMesh(const Vector3& size) {
    // One mesh per distinct size, kept for the life of the process. Sizes are compared exactly, so
    // one that differs by a rounding error builds a mesh of its own.
    static std::vector<std::pair<Vector3, std::shared_ptr<Mesh>>> built;
    for (const auto& [known, mesh] : built) {
        if (known == size) return mesh;
    }
    // A rise of 0.5 gives a block 2.0 high centred at -0.5, so it spans -1.5 to 0.5: the origin
    // stays at the foot of the rise and the extra depth hangs below it.
    const float height = size.y * (1.0f + kStepDepthInRises);
    MeshBuilder out;
    AddBox(out, kNoFrame, {1.0f, height, size.z}, {0.0f, size.y - height * 0.5f, 0.0f});
    out.UseSubMesh(1);
    // Juts out 0.01 above the tread, 0.02 before the front and a little past both sides, so that
    // no face shares a plane with the block and flickers against it.
    AddBox(out, kNoFrame, {1.003f, kNoseHeight, kNoseDepth},
           {0.0f, size.y - kNoseHeight * 0.5f + 0.01f, -size.z * 0.5f + kNoseDepth * 0.5f - 0.02f});
    // A thin strip down the riser, from 0.16 to 0.32 below the tread, standing 0.03 out from the
    // block.
    AddBox(out, kNoFrame, {1.003f, kNoseHeight, 0.04f},
           {0.0f, size.y - kNoseHeight * 1.5f, -size.z * 0.5f - 0.01f});
    built.emplace_back(size, out.Build("StairStep"));
    // Handed out as a copy of the pointer: a reference into the list would dangle once a later
    // size makes it grow.
    return built.back().second;
}

// Sub-meshes: 0 the pedestal, 1 its gold top.
const std::shared_ptr<Mesh>& ChestRoadMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float w = StairArt::CHEST_ROAD_WIDTH, l = StairArt::CHEST_ROAD_LENGTH;
        constexpr float top = StairArt::CHEST_ROAD_TOP, skin = 0.2f;
        MeshBuilder out;
        // Centred on y = 0 and twice the top's height, so its surface lies at CHEST_ROAD_TOP. It
        // runs from the origin towards +z.
        AddBox(out, kNoFrame, {w, top * 2.0f, l}, {0.0f, 0.0f, l * 0.5f});
        out.UseSubMesh(1);
        // Sunk into the pedestal: of its 0.2 thickness, 0.15 lies inside and 0.05 shows above,
        // with a margin of 0.5 on each side.
        AddBox(out, kNoFrame, {w - 1.0f, skin, l - 1.0f},
               {0.0f, top + skin * 0.5f - 0.15f, l * 0.5f});
        return out.Build("ChestRoad");
    }();
    return mesh;
}

// Shared by the box, the lid, the hinge and the effects' positions. The bands' x positions are
// fixed numbers and don't follow the width.
constexpr Vector3 kChestSize{3.2f, 1.9f, 2.2f};
constexpr float kLidHeight = 0.9f;

// Sub-meshes: 0 wood, 1 gold bands and lock, 2 the glowing inside.
const std::shared_ptr<Mesh>& ChestMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const Vector3 s = kChestSize;
        MeshBuilder out;
        AddBox(out, kNoFrame, s, {0.0f, s.y * 0.5f, 0.0f});
        out.UseSubMesh(1);
        for (const float x : {-0.95f, 0.95f})
            AddBox(out, kNoFrame, {0.32f, s.y + 0.04f, s.z + 0.06f}, {x, s.y * 0.5f, 0.0f});
        AddBox(out, kNoFrame, {s.x + 0.06f, 0.22f, s.z + 0.06f}, {0.0f, 0.11f, 0.0f});
        AddBox(out, kNoFrame, {0.55f, 0.6f, 0.16f}, {0.0f, s.y - 0.35f, -s.z * 0.5f - 0.05f});
        out.UseSubMesh(2);
        // The box is solid, so this thin sheet over its top plays the inside. It rises 0.035 above
        // the box, over the bands' 0.02, and the shut lid covers it.
        AddBox(out, kNoFrame, {s.x - 0.3f, 0.05f, s.z - 0.3f}, {0.0f, s.y + 0.01f, 0.0f});
        return out.Build("Chest");
    }();
    return mesh;
}

// The lid, hinged at its origin (the back of the box's top), lying shut towards -z.
const std::shared_ptr<Mesh>& LidMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const Vector3 s = kChestSize;
        MeshBuilder out;
        // The lid's z runs from 0 to minus the chest's depth, so a positive turn about x lifts its
        // front edge. The slab is 0.54 thick, and the narrower one on it fills the remaining 0.36.
        AddBox(out, kNoFrame, {s.x, kLidHeight * 0.6f, s.z},
               {0.0f, kLidHeight * 0.3f, -s.z * 0.5f});
        AddBox(out, kNoFrame, {s.x - 0.2f, kLidHeight * 0.4f, s.z - 0.4f},
               {0.0f, kLidHeight * 0.8f, -s.z * 0.5f});
        out.UseSubMesh(1);
        for (const float x : {-0.95f, 0.95f})
            AddBox(out, kNoFrame, {0.32f, kLidHeight + 0.04f, s.z + 0.06f},
                   {x, kLidHeight * 0.5f, -s.z * 0.5f});
        return out.Build("ChestLid");
    }();
    return mesh;
}

ParticleSystem* AddParticles(GameObject& parent, const char* name) {
    GameObject* go = Child(parent, name);
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->SetSharedMaterial(Materials().particles);
    ParticleSystem::MainModule& main = particles->main();
    // Starts the effect when its object becomes active, which lets RewardChestController run it
    // with SetActive alone.
    main.playOnAwake = true;
    // Particles already in the air don't follow the emitter if it moves.
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Silent by default: the caller must add bursts or a rate of its own.
    particles->emission().rateOverTime = 0.0f;
    return particles;
}

// Shades of every step colour, for confetti.
const ParticleSystem::MinMaxGradient kConfettiColors{Color::FromBytes(255, 60, 120),
                                                     Color::FromBytes(60, 220, 255)};

}  // namespace

namespace StairArt {

// The list is a copy, but its materials are the shared ones, so changing one recolours whatever
// else wears it.
std::vector<std::shared_ptr<Material>> StepColors() {
    return Materials().steps;
}

std::shared_ptr<Material> TopStepColor() {
    return Materials().gold;
}

void DressStep(GameObject& body, const Vector3& size) {
    const StairMaterials& m = Materials();
    // One unit wide, stretched to the stair's width: each step narrows it by its own factor.
    Dress(body, StepMesh(size), {m.gold, m.nose});
    // Only x is stretched, as the mesh already has its real height and depth. Children of `body`
    // would be stretched too, so what must keep its proportions belongs elsewhere.
    body.transform()->SetLocalScale({size.x, 1.0f, 1.0f});
}

TextMesh* AddStepLabel(GameObject& step, const Vector3& size) {
    GameObject* label = Child(step, "StairText");
    // The inset is halved here, so the label's centre lies 0.31 of the depth behind the front
    // edge: for a depth of 2, z = -1 + 0.62 = -0.38.
    label->transform()->SetLocalPosition(
        {0.0f, size.y + kLabelLift, -size.z * 0.5f + size.z * kLabelInset * 0.5f});
    // Lying on the tread, its top away from the climbing camera.
    label->transform()->SetLocalRotation(Math::LookRotation(-Math::kUp, Math::kForward));
    return Label::Add(*label, {.fontSize = kLabelFontSize, .characterSize = kLabelCharacterSize});
}

GameObject* AddConfetti(GameObject& parent, const char* name) {
    ParticleSystem* confetti = AddParticles(parent, name);
    // The cone throws along its local z axis, which this turns straight up.
    confetti->transform()->SetLocalRotation(Math::LookRotation(Math::kUp, -Math::kForward));
    ParticleSystem::MainModule& main = confetti->main();
    main.duration = 0.8f;
    main.loop = true;
    main.startLifetime = {1.0f, 1.6f};
    main.startSpeed = {6.0f, 10.0f};
    main.startSize = {0.18f, 0.32f};
    main.startRotation = {0.0f, 360.0f};
    main.startColor = kConfettiColors;
    main.gravityModifier = 0.9f;
    main.maxParticles = 160;
    // Looping repeats the burst every 0.8 s. With lives of up to 1.6 s about two bursts overlap,
    // some 80 particles, well under the cap of 160.
    confetti->emission().bursts = {{0.0f, 40, 1, 0.01f, 1.0f}};
    ParticleSystem::ShapeModule& shape = confetti->shape();
    shape.shapeType = ParticleSystemShapeType::Cone;
    shape.radius = 0.3f;
    shape.angle = 22.0f;
    confetti->sizeOverLifetime() = {true, 1.0f, 0.6f};
    return confetti->gameObject();
}

void DressChestRoad(GameObject& road) {
    const StairMaterials& m = Materials();
    Dress(road, ChestRoadMesh(), {m.pedestal, m.gold});
}

Vector3 ChestHinge() {
    // The back edge of the box's top, at (0, 1.9, 1.1); from there the shut lid reaches forward to
    // z = -1.1, flush with the front.
    return {0.0f, kChestSize.y, kChestSize.z * 0.5f};
}

void DressChest(GameObject& chest, GameObject& lid) {
    const StairMaterials& m = Materials();
    GameObject* box = Child(chest, "Box");
    Dress(*box, ChestMesh(), {m.wood, m.band, m.inside});
    // The caller's `lid` becomes the pivot: its position is replaced by the hinge, and the model
    // hangs below it as a child, so turning `lid` swings the model about that edge.
    lid.transform()->SetParent(chest.transform(), false);
    lid.transform()->SetLocalPosition(ChestHinge());
    GameObject* lidModel = Child(lid, "LidModel");
    Dress(*lidModel, LidMesh(), {m.wood, m.band});
}

GameObject* AddChestGlow(GameObject& chest) {
    ParticleSystem* glow = AddParticles(chest, "ChestOpenEffect");
    glow->transform()->SetLocalPosition({0.0f, kChestSize.y, 0.0f});
    glow->transform()->SetLocalRotation(Math::LookRotation(Math::kUp, -Math::kForward));
    ParticleSystem::MainModule& main = glow->main();
    main.duration = 0.5f;
    main.loop = true;
    main.startLifetime = {0.6f, 1.1f};
    main.startSpeed = {3.0f, 7.0f};
    main.startSize = {0.3f, 0.7f};
    main.startColor = {Color::FromBytes(255, 240, 140), Color::FromBytes(255, 190, 40)};
    // Below zero, so the glow drifts upwards instead of falling.
    main.gravityModifier = -0.1f;
    main.maxParticles = 200;
    // A steady stream in place of bursts: 70 a second living at most 1.1 s keeps about 77 alive,
    // under the cap of 200.
    glow->emission().rateOverTime = 70.0f;
    ParticleSystem::ShapeModule& shape = glow->shape();
    shape.shapeType = ParticleSystemShapeType::Cone;
    shape.radius = 1.0f;
    shape.angle = 15.0f;
    glow->sizeOverLifetime() = {true, 1.0f, 0.1f};
    // Fading to clear lets particles melt away instead of popping out at the end of their lives.
    glow->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    return glow->gameObject();
}

GameObject* AddChestConfetti(GameObject& chest) {
    GameObject* confetti = AddConfetti(chest, "ConfetiChestEffect");
    confetti->transform()->SetLocalPosition({0.0f, kChestSize.y, 0.0f});
    ParticleSystem* particles = confetti->GetComponent<ParticleSystem>();
    // Overrides what AddConfetti has just set, so these lines must follow that call; whatever
    // isn't named here, such as the colours and the 0.8 s cycle, stays as it was. The bigger burst
    // needs the higher cap: two overlapping ones make 240.
    particles->main().startSpeed = {8.0f, 14.0f};
    particles->main().maxParticles = 300;
    particles->emission().bursts = {{0.0f, 120, 1, 0.01f, 1.0f}};
    particles->shape().angle = 35.0f;
    return confetti;
}

GameObject* AddFireworks(GameObject& parent) {
    GameObject* root = Child(parent, "FireWorkEffect");
    struct Rocket {
        Vector3 at;
        Color a, b;
        float delay;
    };
    const Rocket rockets[] = {
        {{-9.0f, 0.0f, 0.0f}, Color::FromBytes(255, 80, 80), Color::FromBytes(255, 220, 60), 0.0f},
        {{9.0f, 3.0f, 4.0f}, Color::FromBytes(80, 200, 255), Color::FromBytes(180, 90, 255), 0.5f},
        {{0.0f, 7.0f, 10.0f},
         Color::FromBytes(120, 255, 120),
         Color::FromBytes(255, 255, 255),
         0.9f},
    };
    for (const Rocket& rocket : rockets) {
        ParticleSystem* burst = AddParticles(*root, "Rocket");
        burst->transform()->SetLocalPosition(rocket.at);
        ParticleSystem::MainModule& main = burst->main();
        main.duration = 1.4f;
        main.loop = true;
        // The three share a cycle of 1.4 s, so the delays of 0, 0.5 and 0.9 keep them apart: the
        // bursts follow one another after 0.5, 0.4 and 0.5 s.
        main.startDelay = rocket.delay;
        main.startLifetime = {0.9f, 1.4f};
        main.startSpeed = {7.0f, 10.0f};
        main.startSize = {0.35f, 0.6f};
        main.startColor = {rocket.a, rocket.b};
        main.gravityModifier = 0.25f;
        main.maxParticles = 200;
        burst->emission().bursts = {{0.0f, 90, 1, 0.01f, 1.0f}};
        ParticleSystem::ShapeModule& shape = burst->shape();
        shape.shapeType = ParticleSystemShapeType::Sphere;
        shape.radius = 0.3f;
        // Particles leave from the sphere's surface alone, so the burst opens as a hollow shell.
        shape.radiusThickness = 0.0f;
        burst->sizeOverLifetime() = {true, 1.0f, 0.2f};
        burst->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    }
    return root;
}

}  // namespace StairArt

#include "game/stage_objects/BridgeArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "platform/core/BootService.h"
#include "platform/math/Color.h"

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;

const Matrix4x4 kIdentity(1.0f);

// The platform is modelled for the usual 7 x 3 platform: its rim and bumpers keep these widths in
// world units there, and stretch with the platform elsewhere.
constexpr float kUsualWidth = 7.0f;
constexpr float kUsualLength = 3.0f;
constexpr float kRimWidth = 0.16f;
constexpr float kSeamWidth = 0.05f;
constexpr float kBumperWidth = 0.24f;
constexpr float kBumperRise = 0.1f;

// The deck is modelled for the usual 10-unit bridge, whose halves are stretched five times.
constexpr float kUsualStretch = 5.0f;
constexpr float kGirderWidth = 0.32f;
constexpr float kGirderRise = 0.3f;

MeshPtr BuildPlatformSlab() {
    MeshBuilder out;
    AddBox(out, kIdentity, {1.0f, BridgeArt::PLATFORM_THICKNESS, 1.0f},
           {0.0f, -BridgeArt::PLATFORM_THICKNESS * 0.5f, 0.0f});
    return out.Build("BridgePlatform");
}

MeshPtr BuildPlatformTrim() {
    constexpr float t = BridgeArt::PLATFORM_THICKNESS;
    const float rimZ = kRimWidth / kUsualLength;
    const float seamZ = kSeamWidth / kUsualLength;
    const float bumperX = kBumperWidth / kUsualWidth;
    MeshBuilder out;
    // A thin frame standing a hair proud of the top, and two seams between three planks.
    for (const float side : {-1.0f, 1.0f}) {
        AddBox(out, kIdentity, {1.0f - 2.0f * bumperX, 0.04f, rimZ},
               {0.0f, 0.0f, side * (0.5f - rimZ * 0.5f)});
        AddBox(out, kIdentity, {1.0f - 2.0f * bumperX, 0.03f, seamZ}, {0.0f, 0.0f, side / 6.0f});
    }
    // Bumpers wrapping the two ends, a little higher than the top, so the sliding edges read.
    out.UseSubMesh(1);
    for (const float side : {-1.0f, 1.0f}) {
        const float height = t + kBumperRise + 0.05f;
        AddBox(out, kIdentity, {bumperX * 1.1f, height, 1.02f},
               {side * (0.5f - bumperX * 0.45f), kBumperRise - height * 0.5f, 0.0f});
    }
    return out.Build("BridgePlatformTrim");
}

MeshPtr BuildDeck() {
    MeshBuilder out;
    AddBox(out, kIdentity,
           {BridgeArt::DECK_WIDTH - 2.0f * kGirderWidth, BridgeArt::DECK_THICKNESS, 1.0f},
           {0.0f, -BridgeArt::DECK_THICKNESS * 0.5f, 0.0f});
    return out.Build("DrawbridgeDeck");
}

MeshPtr BuildDeckTrim() {
    constexpr float t = BridgeArt::DECK_THICKNESS;
    constexpr float half = BridgeArt::DECK_WIDTH * 0.5f;
    MeshBuilder out;
    // Girders along both edges, standing above the deck and reaching under it.
    for (const float side : {-1.0f, 1.0f}) {
        const float height = t + kGirderRise + 0.15f;
        AddBox(out, kIdentity, {kGirderWidth, height, 1.0f},
               {side * (half - kGirderWidth * 0.5f), kGirderRise - height * 0.5f, 0.0f});
    }
    out.UseSubMesh(1);
    const float inner = BridgeArt::DECK_WIDTH - 2.0f * kGirderWidth;
    // Seams between planks a unit wide, across the road.
    for (const float z : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f})
        AddBox(out, kIdentity, {inner, 0.03f, 0.07f / kUsualStretch}, {0.0f, 0.0f, z});
    // Two iron straps along the road, and cross beams under the deck.
    for (const float side : {-1.0f, 1.0f}) {
        AddBox(out, kIdentity, {0.34f, 0.04f, 1.0f}, {side * 2.6f, 0.0f, 0.0f});
        AddBox(out, kIdentity, {inner, 0.28f, 0.3f / kUsualStretch},
               {0.0f, -t - 0.14f, side * 0.3f});
    }
    return out.Build("DrawbridgeDeckTrim");
}

MeshPtr BuildHinge() {
    MeshBuilder out;
    // A knuckle at each girder and the pin through them.
    constexpr float half = BridgeArt::DECK_WIDTH * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const float from = side * (half - kGirderWidth - 0.05f);
        const float to = side * (half + 0.08f);
        const float start = std::min(from, to);
        AddCylinder(out, FrameAlong({start, 0.0f, 0.0f}, Math::kRight), BridgeArt::HINGE_RADIUS,
                    std::abs(to - from), 16);
    }
    AddCylinder(out, FrameAlong({-half + kGirderWidth, 0.0f, 0.0f}, Math::kRight), 0.12f,
                BridgeArt::DECK_WIDTH - 2.0f * kGirderWidth, 10);
    return out.Build("DrawbridgeHinge");
}

MeshPtr BuildButtonPlinth() {
    MeshBuilder out;
    AddCylinder(out, kIdentity, BridgeArt::BUTTON_RADIUS, 0.06f, 40);
    return out.Build("ButtonPlinth");
}

MeshPtr BuildButtonRing() {
    constexpr float outer = BridgeArt::BUTTON_RADIUS - 0.06f;
    constexpr float inner = 0.98f;
    const std::array<ProfilePoint, 6> profile{{
        {outer, 0.0f, {1.0f, 0.0f}},
        {outer, 0.1f, {1.0f, 0.0f}},
        {outer - 0.05f, 0.15f, {0.6f, 0.8f}},
        {inner + 0.05f, 0.15f, {-0.6f, 0.8f}},
        {inner, 0.1f, {-1.0f, 0.0f}},
        {inner, 0.0f, {-1.0f, 0.0f}},
    }};
    MeshBuilder out;
    AddLathe(out, kIdentity, profile, 40);
    return out.Build("ButtonRing");
}

MeshPtr BuildButtonTop() {
    constexpr float r = 0.9f;
    constexpr float h = BridgeArt::BUTTON_TOP_HEIGHT;
    const std::array<ProfilePoint, 6> profile{{
        {0.0f, 0.0f, {0.0f, -1.0f}},
        {r, 0.0f, {1.0f, 0.0f}},
        {r, h * 0.55f, {1.0f, 0.0f}},
        {r - 0.08f, h * 0.85f, {0.6f, 0.8f}},
        {r * 0.55f, h, {0.15f, 0.99f}},
        {0.0f, h + 0.02f, {0.0f, 1.0f}},
    }};
    MeshBuilder out;
    AddLathe(out, kIdentity, profile, 40);
    return out.Build("ButtonTop");
}

// Built on first use and kept for the whole process.
template <MeshPtr (*Build)()>
const MeshPtr& Shared() {
    static const MeshPtr mesh = Build();
    return mesh;
}

// Only a main colour: a colour given by a renderer's block then shades itself.
MaterialPtr Tintable(const char* name, Color main) {
    auto material = std::make_shared<Material>(std::string(Material::kDefaultShader), name);
    material->SetColor("_Color", main);
    return material;
}

struct BridgeMaterials {
    MaterialPtr platform = Tintable("BridgePlatform", Color::white());
    MaterialPtr rim = Toon::Make("BridgeRim", Color::FromBytes(58, 54, 60));
    MaterialPtr bumper = Toon::Make("BridgeBumper", Color::FromBytes(250, 176, 0),
                                    Color::FromBytes(255, 214, 80), Color::FromBytes(170, 100, 0));
    MaterialPtr deck = Toon::Make("DrawbridgeDeck", Color::FromBytes(164, 98, 46),
                                  Color::FromBytes(204, 140, 80), Color::FromBytes(96, 54, 26));
    MaterialPtr girder = Toon::Make("DrawbridgeGirder", Color::FromBytes(46, 78, 136),
                                    Color::FromBytes(92, 132, 196), Color::FromBytes(22, 38, 74));
    MaterialPtr iron = Toon::Make("DrawbridgeIron", Color::FromBytes(58, 60, 70),
                                  Color::FromBytes(108, 112, 124), Color::FromBytes(30, 30, 36));
    MaterialPtr plinth = Toon::Make("ButtonPlinth", Color::FromBytes(40, 42, 50));
    MaterialPtr ring = Toon::Make("ButtonRing", Color::FromBytes(255, 204, 0));
    MaterialPtr top = Tintable("ButtonTop", Color::FromBytes(232, 56, 36));
};

// This boot's set; a new unshared set when no engine runs.
const BridgeMaterials& Materials() {
    if (const BridgeMaterials* live = BootService<BridgeMaterials>::Get()) return *live;
    static const BridgeMaterials unshared;
    return unshared;
}

}  // namespace

namespace BridgeArt {

const MeshPtr& PlatformSlabMesh() {
    return Shared<&BuildPlatformSlab>();
}
const MeshPtr& PlatformTrimMesh() {
    return Shared<&BuildPlatformTrim>();
}
const MeshPtr& DeckMesh() {
    return Shared<&BuildDeck>();
}
const MeshPtr& DeckTrimMesh() {
    return Shared<&BuildDeckTrim>();
}
const MeshPtr& HingeMesh() {
    return Shared<&BuildHinge>();
}
const MeshPtr& ButtonPlinthMesh() {
    return Shared<&BuildButtonPlinth>();
}
const MeshPtr& ButtonRingMesh() {
    return Shared<&BuildButtonRing>();
}
const MeshPtr& ButtonTopMesh() {
    return Shared<&BuildButtonTop>();
}

const MaterialPtr& PlatformMaterial() {
    return Materials().platform;
}
const MaterialPtr& PlatformRimMaterial() {
    return Materials().rim;
}
const MaterialPtr& PlatformBumperMaterial() {
    return Materials().bumper;
}
const MaterialPtr& DeckMaterial() {
    return Materials().deck;
}
const MaterialPtr& GirderMaterial() {
    return Materials().girder;
}
const MaterialPtr& IronMaterial() {
    return Materials().iron;
}
const MaterialPtr& ButtonPlinthMaterial() {
    return Materials().plinth;
}
const MaterialPtr& ButtonRingMaterial() {
    return Materials().ring;
}
const MaterialPtr& ButtonTopMaterial() {
    return Materials().top;
}

}  // namespace BridgeArt

/*
 * Builds the bosses, the castles and two of the fight's effects from code. BuildBoss picks a row
 * of the look table, fills a mesh builder for each kind of part and hangs the results on a tree of
 * pivots, which it then hands to BossPoseClip to move. BuildCastle works the same way from its own
 * table but puts the whole castle into one mesh. Throughout, a sub-mesh number is also the index
 * of its material, so the slot enums and the material lists must keep the same order. The effects
 * are particle systems that burst once.
 */
#include "game/enemies/BossArt.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "game/crowd/AnimationEventTrigger.h"
#include "game/enemies/BossPoseClip.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "game/session/GameConstants.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;
using Materials = std::vector<MaterialPtr>;

// The rig every boss shares: the weapon's reach in BossPoseClip is worked out for these.
constexpr float kHipHeight = 2.4f;
// From the middle to a leg's pivot, before the look's belly scales it: the ogre's 1.25 makes it
// 0.775.
constexpr float kHipWidth = 0.62f;
// From the hips up to the head's pivot, which so rests 2.4 + 2.2 = 4.6 above the root.
constexpr float kTorsoHeight = 2.2f;
// From the middle to an arm's pivot, before the look's chest scales it.
constexpr float kShoulderWidth = 1.35f;
// How far the arm pivots sit below the head's: 2.2 - 0.3 = 1.9 above the hips, 4.3 above the root.
constexpr float kShoulderDrop = 0.3f;
// From the shoulder to the hand, where the weapon hangs. With the arm straight down the hand is at
// 4.3 - 2.0 = 2.3, so a weapon head centred 2.3 below it is level with the root. Changing one of
// these lengths moves that point.
constexpr float kArmLength = 2.0f;
constexpr float kWeaponHeadCentre = 2.3f;  // below the hand
// The length and radius of the trigger, not of the drawn head: the models differ in size, but all
// the bosses hit with the same capsule.
constexpr float kWeaponHeadLength = 1.3f;
constexpr float kWeaponHeadRadius = 0.35f;
constexpr int kRound = 14;  // sides of round parts

// Sub-meshes of the body parts: skin, cloth, trim, dark details.
enum Slot : int { kSkin = 0, kCloth = 1, kTrim = 2, kDark = 3 };
// Sub-meshes of the weapon: handle, head, trim.
enum WeaponSlot : int { kHandle = 0, kHead = 1, kWeaponTrim = 2 };

// The style also picks the torso's extras in AddTorso and the pharaoh's arm rings, so a new style
// has to be considered there as well as in AddHead.
enum class Head { Ogre, Knight, Pharaoh, Turban, Yeti, Viking, Ginger, Bear };
enum class Weapon { Club, Sword, Sceptre, Scimitar, IceClub, Axe, CaneHammer, Lollipop };

// One boss's colours and proportions. The rig's heights and the weapon's trigger are not part of
// it, so a new look cannot change the reach of the blow.
struct Look {
    const char* name;
    // `trim` colours the trim of both the body and the weapon. `handle` and `head` belong to the
    // weapon, and `head` also tints the dust of its impact.
    Color skin, cloth, trim, handle, head;
    // Also spreads the legs and thickens the thighs and, more weakly, the arms.
    float belly;        // waist and belly width, 1 is plain
    // Also moves the arm pivots outwards, so that the arms stay at the torso's sides.
    float chest;        // shoulder width of the torso
    // Cloth also covers the upper arms, turns the belt to trim and leaves out the loincloth.
    bool clothedTorso;  // the torso in cloth (armour, robes) rather than skin
    // Also turns the feet from the dark colour to trim.
    bool clothedLegs;   // trousers or greaves
    bool shoulderPads;
    Head headStyle;
    Weapon weapon;
};

Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Color::FromBytes(r, g, b);
}

const Look& LookOf(BossArt::Theme theme, bool second) {
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    static const std::array<Look, 8> looks{{
        // The meadow: a green ogre with a studded club, and a knight in red with a great sword.
        {"Ogre", Rgb(128, 168, 72), Rgb(122, 82, 46), Rgb(240, 232, 200), Rgb(136, 92, 52),
         Rgb(112, 74, 40), 1.25f, 1.0f, false, false, false, Head::Ogre, Weapon::Club},
        {"Knight", Rgb(232, 196, 160), Rgb(196, 36, 44), Rgb(176, 186, 202), Rgb(70, 48, 36),
         Rgb(214, 222, 236), 0.95f, 1.1f, true, true, true, Head::Knight, Weapon::Sword},
        // The desert: a mummy pharaoh with a golden sceptre, a sand giant with a scimitar.
        {"Pharaoh", Rgb(226, 212, 172), Rgb(36, 74, 170), Rgb(236, 184, 44), Rgb(236, 184, 44),
         Rgb(40, 120, 190), 0.9f, 1.0f, false, false, false, Head::Pharaoh, Weapon::Sceptre},
        {"SandGiant", Rgb(204, 130, 72), Rgb(236, 232, 220), Rgb(200, 40, 48), Rgb(92, 54, 30),
         Rgb(222, 228, 236), 1.1f, 1.15f, false, true, false, Head::Turban, Weapon::Scimitar},
        // The snow: a white yeti with an ice club, a blue frost giant with a horned helm and axe.
        {"Yeti", Rgb(226, 230, 242), Rgb(120, 170, 224), Rgb(250, 250, 240), Rgb(126, 200, 240),
         Rgb(150, 226, 250), 1.2f, 1.1f, false, false, false, Head::Yeti, Weapon::IceClub},
        {"FrostGiant", Rgb(70, 172, 178), Rgb(94, 70, 56), Rgb(170, 176, 188), Rgb(110, 76, 48),
         Rgb(160, 232, 250), 1.0f, 1.15f, false, true, true, Head::Viking, Weapon::Axe},
        // The candy land: a gingerbread giant with a candy-cane hammer, a gummy bear with a
        // lollipop.
        {"Gingerbread", Rgb(196, 122, 60), Rgb(250, 250, 250), Rgb(244, 84, 140), Rgb(236, 40, 56),
         Rgb(250, 250, 250), 1.05f, 1.05f, false, false, false, Head::Ginger, Weapon::CaneHammer},
        {"GummyBear", Rgb(156, 70, 214), Rgb(255, 220, 80), Rgb(255, 120, 190), Rgb(250, 250, 250),
         Rgb(255, 92, 168), 1.3f, 1.0f, false, false, false, Head::Bear, Weapon::Lollipop},
    }};
    // Two rows a theme, in the order of the themes' numbers: theme 2 with `second` set gives 2 * 2
    // + 1 = 5, the frost giant. A new theme needs its pair of rows at the matching place.
    return looks[static_cast<size_t>(static_cast<int>(theme) * 2 + (second ? 1 : 0))];
}

// ---------------------------------------------------------------------------------------------
// Mesh helpers.

Matrix4x4 Frame(const Vector3& at, const Vector3& euler = Vector3(0.0f)) {
    // Turns the part about its own origin first and then moves it; the other order would swing it
    // round the pivot.
    return glm::translate(Matrix4x4(1.0f), at) * glm::mat4_cast(Math::Euler(euler));
}

// A surface of revolution through (radius, height) points, normals from the profile's slope;
// ends of radius 0 are poles.
void Lathe(MeshBuilder& out, const Matrix4x4& frame, const std::vector<Vector2>& points,
           int sides) {
    std::vector<ProfilePoint> profile;
    for (size_t i = 0; i < points.size(); ++i) {
        // The slope at a point is taken between its two neighbours, which smooths the shading over
        // the bend. At either end the point itself stands in for the missing neighbour, leaving
        // the slope of the one edge there is.
        const Vector2 before = points[i > 0 ? i - 1 : i];
        const Vector2 after = points[i + 1 < points.size() ? i + 1 : i];
        const Vector2 along = after - before;
        // The direction turned a quarter clockwise: straight up, (0, 1), gives (1, 0), outwards.
        // That holds for profiles listed from bottom to top; listed downwards, the normals would
        // point in. Points that coincide have no direction to normalize, so they get a plain
        // outward normal.
        Vector2 normal = glm::length(along) > 1e-6f ? glm::normalize(Vector2(along.y, -along.x))
                                                    : Vector2(1.0f, 0.0f);
        // On the axis a slanted normal would differ for each side meeting there, so a pole points
        // straight along it: down for the first point, up for a later one.
        if (points[i].x <= 0.0f) normal = Vector2(0.0f, i == 0 ? -1.0f : 1.0f);
        profile.push_back({points[i].x, points[i].y, normal});
    }
    AddLathe(out, frame, profile, sides);
}

void Ball(MeshBuilder& out, const Vector3& at, float radius, int rings = 8) {
    AddBall(out, at, Math::kUp, radius, rings, kRound);
}

// A ball stretched by `scale` (a squashed or long ball).
void Blob(MeshBuilder& out, const Vector3& at, const Vector3& scale, const Vector3& euler = {}) {
    MeshBuilder ball;
    // The unit radius makes each part of `scale` a half-size: {0.16, 0.3, 0.2} is an ear 0.32
    // wide, 0.6 tall and 0.4 deep. The ball gets a builder of its own so that the stretch touches
    // nothing already in `out`.
    AddBall(ball, Vector3(0.0f), Math::kUp, 1.0f, 8, kRound);
    // Non-uniform scale bends normals; for round toon shapes the look stays right.
    out.Append(ball, Frame(at, euler) * glm::scale(Matrix4x4(1.0f), scale));
}

void Box(MeshBuilder& out, const Vector3& at, const Vector3& size, const Vector3& euler = {}) {
    AddBox(out, Frame(at, euler), size);
}

void Cylinder(MeshBuilder& out, const Vector3& base, float radius, float height,
              const Vector3& euler = {}, int sides = kRound) {
    AddCylinder(out, Frame(base, euler), radius, height, sides);
}

GameObject* Node(GameObject* parent, const char* name, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    // Parented first and placed second, so `at` is measured from the parent's pivot.
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
}

// `slots` has to match the number of materials: 4 for a body part, 3 for a weapon, 5 for a castle.
// The builder is changed on the way, which leaves its last sub-mesh as the current one.
void Dress(GameObject* go, MeshBuilder& mesh, int slots, const Materials& materials,
           const std::string& name) {
    mesh.UseSubMesh(slots - 1);  // every slot exists, so slot i always draws material i
    go->AddComponent<MeshFilter>(mesh.Build(name));
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials(materials);
}

// ---------------------------------------------------------------------------------------------
// The boss's parts, each in its own pivot's space.

void AddTorso(MeshBuilder& out, const Look& look) {
    // Half-widths of the waist and the chest. The ogre's belly of 1.25 gives w = 1.0625 against c
    // = 0.95, so he narrows upwards, while the profile's middle point takes their mean, about
    // 1.006.
    const float w = 0.85f * look.belly, c = 0.95f * look.chest;
    out.UseSubMesh(look.clothedTorso ? kCloth : kSkin);
    // The profile starts just under the hips and closes at 2.36, above the head's pivot at 2.2, so
    // the neck reaches into the head and no gap opens between them.
    Lathe(out, Matrix4x4(1.0f),
          {{0.0f, -0.1f},
           {w * 0.9f, 0.0f},
           {w, 0.55f},
           {(w + c) * 0.5f, 1.2f},
           {c, 1.75f},
           {c * 0.8f, 2.1f},
           {0.42f, 2.3f},
           {0.0f, 2.36f}},
          kRound);
    // Belt, or the hem of the armour.
    out.UseSubMesh(look.clothedTorso ? kTrim : kCloth);
    // A little wider than the torso behind it, which measures 0.9 w at height 0 and about 0.97 w
    // at the belt's upper edge; any narrower and the belt would sink into the body.
    Cylinder(out, {0.0f, -0.05f, 0.0f}, w * 0.98f, 0.42f);
    // Of the eight looks, the knight and the bear go without the flap.
    if (!look.clothedTorso && look.headStyle != Head::Bear) {
        // A loincloth flap in front.
        out.UseSubMesh(kCloth);
        Box(out, {0.0f, -0.35f, w * 0.72f}, {w * 0.9f, 0.8f, 0.18f}, {-6.0f, 0.0f, 0.0f});
    }
    // Extras laid over the shared torso, set against w or c so that they follow the look's build.
    // The ogre, the turban and the viking have none.
    switch (look.headStyle) {
        case Head::Knight:  // a breastplate ridge and a lion of sorts
            out.UseSubMesh(kTrim);
            Box(out, {0.0f, 1.25f, c * 0.82f}, {0.22f, 1.3f, 0.3f});
            break;
        case Head::Pharaoh:  // a broad golden collar
            out.UseSubMesh(kTrim);
            Lathe(out, Frame({0.0f, 1.8f, 0.0f}),
                  {{c * 0.75f, 0.0f}, {c * 1.02f, 0.15f}, {c * 0.78f, 0.45f}, {0.45f, 0.55f}},
                  kRound);
            break;
        case Head::Ginger: {  // icing buttons down the front
            out.UseSubMesh(kTrim);
            // The buttons sit at heights 0.6, 1.05 and 1.5, their centres just inside the waist's
            // radius, so a part of each ball stands out.
            for (int i = 0; i < 3; ++i)
                Ball(out, {0.0f, 0.6f + 0.45f * static_cast<float>(i), w * 0.98f - 0.02f}, 0.16f);
            out.UseSubMesh(kCloth);
            Cylinder(out, {0.0f, 1.98f, 0.0f}, c * 0.82f, 0.08f);
            break;
        }
        case Head::Bear:  // a pale tummy
            out.UseSubMesh(kCloth);
            Blob(out, {0.0f, 0.75f, w * 0.55f}, {w * 0.62f, 0.75f, 0.45f});
            break;
        case Head::Yeti:  // a shaggy chest patch
            out.UseSubMesh(kCloth);
            Blob(out, {0.0f, 1.35f, c * 0.55f}, {c * 0.6f, 0.6f, 0.45f});
            break;
        default:
            break;
    }
}

// `height` and `front` are in the head's space. The builder is left on the dark sub-mesh, so a
// caller has to choose its next one itself.
void AddEyes(MeshBuilder& out, float height, float front, bool angry) {
    out.UseSubMesh(kDark);
    for (float side : {-1.0f, 1.0f}) {
        Ball(out, {0.27f * side, height, front}, 0.12f, 6);
        // The gingerbread man passes false and gets brows of his own from AddHead.
        if (angry)
            Box(out, {0.27f * side, height + 0.2f, front + 0.02f}, {0.36f, 0.09f, 0.1f},
                {0.0f, 0.0f, -22.0f * side});
    }
}

void AddHead(MeshBuilder& out, const Look& look) {
    // The plain head's radius and centre, which the styles below scale and shift. The centre lies
    // 0.68 above the pivot, less than the radius of 0.72, so a plain ball dips 0.04 below the
    // pivot and meets the neck.
    const float r = 0.72f;
    const Vector3 c(0.0f, 0.68f, 0.0f);
    // Seven of the styles begin with a skin-coloured ball and rely on this choice. The knight's
    // helm hides the face, so he switches to trim at once and his head has no skin at all.
    out.UseSubMesh(kSkin);
    switch (look.headStyle) {
        case Head::Ogre:
            Blob(out, c, {r * 1.05f, r * 0.95f, r});
            for (float side : {-1.0f, 1.0f})
                Blob(out, c + Vector3(r * 0.98f * side, 0.1f, -0.05f), {0.16f, 0.3f, 0.2f});
            AddEyes(out, 0.82f, r * 0.88f, true);
            out.UseSubMesh(kTrim);
            // A tusk is a capsule that runs from 0.08 thick at the lip to 0.03 at the tip, leaning
            // outwards by `side`.
            for (float side : {-1.0f, 1.0f})
                AddCapsule(out, {0.24f * side, 0.32f, 0.6f}, {0.3f * side, 0.66f, 0.7f}, 0.08f,
                           0.03f, 6);
            out.UseSubMesh(kDark);
            Box(out, {0.0f, 0.4f, 0.66f}, {0.5f, 0.08f, 0.1f});
            break;
        case Head::Knight:
            out.UseSubMesh(kTrim);  // the great helm
            Cylinder(out, {0.0f, 0.1f, 0.0f}, r * 1.05f, 1.05f);
            Blob(out, c + Vector3(0.0f, 0.45f, 0.0f), {r * 1.05f, r * 0.6f, r * 1.05f});
            out.UseSubMesh(kDark);
            Box(out, {0.0f, 0.78f, r * 1.02f}, {1.0f, 0.12f, 0.08f});
            Box(out, {0.0f, 0.55f, r * 1.02f}, {0.1f, 0.4f, 0.08f});
            out.UseSubMesh(kCloth);  // the plume
            // A sweep takes a radius for each point of its curve, so the two arrays go together by
            // index. The plume's curve lies in the plane x = 0 and is given the right axis, which
            // stands across that plane; the viking's horns lie at z = 0 and are given the forward
            // axis likewise.
            AddSweep(
                out,
                std::array<Vector3, 4>{Vector3(0.0f, 1.45f, 0.35f), Vector3(0.0f, 1.8f, 0.0f),
                                       Vector3(0.0f, 1.7f, -0.5f), Vector3(0.0f, 1.2f, -0.85f)},
                std::array<float, 4>{0.16f, 0.22f, 0.18f, 0.08f}, Math::kRight, 8);
            break;
        case Head::Pharaoh:
            Blob(out, c, {r * 0.92f, r, r * 0.95f});
            AddEyes(out, 0.8f, r * 0.85f, true);
            out.UseSubMesh(kTrim);  // the striped headdress
            Blob(out, c + Vector3(0.0f, 0.22f, -0.1f), {r * 1.08f, r * 0.85f, r * 1.0f});
            for (float side : {-1.0f, 1.0f})
                Box(out, {0.62f * side, 0.05f, 0.15f}, {0.32f, 1.3f, 0.6f},
                    {0.0f, 0.0f, 8.0f * side});
            out.UseSubMesh(kCloth);
            // Three bands at heights 0.95, 1.13 and 1.31. Each is 0.06 narrower than the one
            // below, about 0.75, 0.69 and 0.63, to follow the headdress as it rounds off.
            for (int i = 0; i < 3; ++i) {
                const float y = 0.95f + 0.18f * static_cast<float>(i);
                Cylinder(out, {0.0f, y, -0.1f}, r * 1.04f - 0.06f * static_cast<float>(i), 0.07f);
            }
            out.UseSubMesh(kTrim);  // the cobra on the brow
            AddCapsule(out, {0.0f, 1.0f, 0.6f}, {0.0f, 1.28f, 0.7f}, 0.09f, 0.06f, 6);
            out.UseSubMesh(kDark);  // the braided beard
            AddCapsule(out, {0.0f, 0.15f, 0.5f}, {0.0f, -0.35f, 0.58f}, 0.11f, 0.07f, 6);
            break;
        case Head::Turban:
            Blob(out, c, {r * 0.95f, r * 0.95f, r * 0.95f});
            AddEyes(out, 0.78f, r * 0.86f, true);
            out.UseSubMesh(kCloth);
            Blob(out, c + Vector3(0.0f, 0.42f, -0.02f), {r * 1.15f, r * 0.65f, r * 1.12f});
            Blob(out, c + Vector3(0.0f, 0.78f, -0.05f), {r * 0.7f, r * 0.4f, r * 0.7f});
            out.UseSubMesh(kTrim);
            Ball(out, {0.0f, 1.08f, r * 1.08f}, 0.13f, 6);
            out.UseSubMesh(kDark);  // a black beard and moustache
            Blob(out, {0.0f, 0.3f, 0.5f}, {0.42f, 0.34f, 0.26f});
            Box(out, {0.0f, 0.52f, 0.7f}, {0.5f, 0.09f, 0.1f});
            break;
        case Head::Yeti:
            Blob(out, c + Vector3(0.0f, 0.05f, 0.0f), {r * 1.12f, r * 1.05f, r * 1.05f});
            out.UseSubMesh(kCloth);  // the bare blue face
            Blob(out, c + Vector3(0.0f, -0.02f, r * 0.55f), {r * 0.7f, r * 0.62f, r * 0.5f});
            // Farther forward than on the other heads: the face patch reaches 1.05 r = 0.756, so
            // eyes of radius 0.12 centred at 0.72 still show in front of it.
            AddEyes(out, 0.82f, r * 1.0f, true);
            out.UseSubMesh(kTrim);
            // One pass a side gives a horn, then a fang.
            for (float side : {-1.0f, 1.0f}) {
                AddCapsule(out, {0.55f * side, 1.2f, 0.0f}, {0.85f * side, 1.65f, -0.1f}, 0.12f,
                           0.04f, 6);
                AddCapsule(out, {0.14f * side, 0.34f, 0.82f}, {0.14f * side, 0.2f, 0.84f}, 0.05f,
                           0.02f, 6);
            }
            out.UseSubMesh(kDark);
            Box(out, {0.0f, 0.38f, 0.82f}, {0.5f, 0.1f, 0.1f});
            break;
        case Head::Viking:
            Blob(out, c, {r, r, r});
            AddEyes(out, 0.8f, r * 0.88f, true);
            out.UseSubMesh(kTrim);  // the helm and its nose guard
            Blob(out, c + Vector3(0.0f, 0.2f, 0.0f), {r * 1.06f, r * 0.78f, r * 1.06f});
            Box(out, {0.0f, 0.72f, r * 0.98f}, {0.1f, 0.4f, 0.1f});
            out.UseSubMesh(kCloth);  // horns, ivory
            for (float side : {-1.0f, 1.0f})
                AddSweep(out,
                         std::array<Vector3, 3>{Vector3(0.62f * side, 1.02f, 0.0f),
                                                Vector3(1.08f * side, 1.25f, 0.0f),
                                                Vector3(1.22f * side, 1.75f, 0.0f)},
                         std::array<float, 3>{0.16f, 0.11f, 0.03f}, Math::kForward, 8);
            out.UseSubMesh(kCloth);  // the beard, in the cloth's pale colour
            Blob(out, {0.0f, 0.22f, 0.42f}, {0.6f, 0.55f, 0.42f});
            break;
        case Head::Ginger:
            Blob(out, c, {r * 1.05f, r * 1.0f, r * 0.7f});
            // This head is flattened to 0.7 r from front to back, so the eyes sit at 0.68 r, where
            // the other styles use 0.85 r or more.
            AddEyes(out, 0.82f, r * 0.68f, false);
            out.UseSubMesh(kCloth);  // the icing smile and cheeks
            AddSweep(
                out,
                std::array<Vector3, 3>{Vector3(-0.3f, 0.55f, 0.5f), Vector3(0.0f, 0.38f, 0.52f),
                                       Vector3(0.3f, 0.55f, 0.5f)},
                std::array<float, 3>{0.05f, 0.06f, 0.05f}, Math::kForward, 6);
            out.UseSubMesh(kTrim);
            for (float side : {-1.0f, 1.0f})
                Ball(out, {0.45f * side, 0.6f, 0.4f}, 0.1f, 6);
            out.UseSubMesh(kDark);  // cross brows
            for (float side : {-1.0f, 1.0f})
                Box(out, {0.27f * side, 1.02f, 0.5f}, {0.3f, 0.07f, 0.08f},
                    {0.0f, 0.0f, -20.0f * side});
            break;
        case Head::Bear:
            Blob(out, c, {r * 1.05f, r * 0.98f, r});
            for (float side : {-1.0f, 1.0f})
                Ball(out, c + Vector3(0.62f * side, 0.62f, -0.05f), 0.3f, 6);
            out.UseSubMesh(kCloth);
            Blob(out, c + Vector3(0.0f, -0.12f, r * 0.82f), {0.36f, 0.28f, 0.3f});
            AddEyes(out, 0.86f, r * 0.86f, true);
            out.UseSubMesh(kDark);
            Ball(out, {0.0f, 0.6f, r * 1.1f}, 0.1f, 6);
            break;
    }
}

// One mesh serves both arms, so nothing here may lean to a side. The arm hangs from the shoulder
// along -y, and its hand is at kArmLength, the place where BuildBoss hangs the weapon.
void AddArm(MeshBuilder& out, const Look& look) {
    out.UseSubMesh(look.clothedTorso ? kCloth : kSkin);
    // Follows the belly at a fraction of its rate: a belly of 1 gives 1.05 and the bear's 1.3
    // gives 1.095, so a fat boss does not get swollen arms.
    const float bulk = 0.9f + 0.15f * look.belly;
    AddCapsule(out, {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.5f * bulk, 0.42f * bulk, kRound);
    out.UseSubMesh(kSkin);
    AddCapsule(out, {0.0f, -1.0f, 0.0f}, {0.0f, -1.85f, 0.0f}, 0.42f * bulk, 0.38f * bulk, kRound);
    Ball(out, {0.0f, -kArmLength, 0.0f}, 0.44f * bulk);
    if (look.shoulderPads) {
        out.UseSubMesh(kTrim);
        Blob(out, {0.0f, 0.08f, 0.0f}, {0.68f, 0.42f, 0.68f});
    }
    if (look.headStyle == Head::Pharaoh) {  // bandage rings
        out.UseSubMesh(kTrim);
        // The pharaoh's bulk is 1.035, which makes his forearm about 0.41 thick here; at 0.43 the
        // ring shows around it.
        Cylinder(out, {0.0f, -1.55f, 0.0f}, 0.43f, 0.18f);
    }
}

// Shared by both legs, like the arm. It hangs from a pivot at kHipHeight, so the foot at -2.2 lies
// 0.2 above the root's level and its sole reaches the ground.
void AddLeg(MeshBuilder& out, const Look& look) {
    out.UseSubMesh(look.clothedLegs ? kCloth : kSkin);
    // The belly widens the top of the thigh alone: 0.527 for a belly of 1, 0.685 for 1.3. The
    // ankle stays at 0.48, so the feet fit every look.
    AddCapsule(out, {0.0f, 0.0f, 0.0f}, {0.0f, -2.05f, 0.0f}, 0.62f * look.belly * 0.85f, 0.48f,
               kRound);
    out.UseSubMesh(look.clothedLegs ? kTrim : kDark);
    Box(out, {0.0f, -2.2f, 0.18f}, {0.85f, 0.44f, 1.15f});
}

// The weapon hangs from the hand along -y; its head is centred kWeaponHeadCentre below it.
void AddWeapon(MeshBuilder& out, Weapon weapon) {
    const float h = kWeaponHeadCentre;
    // Each weapon is drawn around the same head centre, since the trigger set in BuildBoss does
    // not ask which weapon it is. A new one has to put its striking part there for the hit to
    // match what is seen.
    switch (weapon) {
        case Weapon::Club:
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.35f, 0.0f}, {0.0f, -1.2f, 0.0f}, 0.17f, 0.22f, 8);
            out.UseSubMesh(kHead);
            // Turned half round about x, so the profile's rising heights run down from the handle:
            // the head goes from -1.1 to -3.3 and is widest at -1.1 - 1.7 = -2.8. The profile
            // itself stays listed upwards, as Lathe's normals need.
            Lathe(out, Frame({0.0f, -1.1f, 0.0f}, {180.0f, 0.0f, 0.0f}),
                  {{0.0f, 0.0f},
                   {0.3f, 0.05f},
                   {0.55f, 1.0f},
                   {0.72f, 1.7f},
                   {0.4f, 2.1f},
                   {0.0f, 2.2f}},
                  kRound);
            out.UseSubMesh(kWeaponTrim);
            // Eight studs an eighth of a turn apart, 0.785 being about a quarter of pi. They
            // alternate between two heights, -2.3 and -1.85.
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * 0.785f;
                const float y = -h + 0.45f * static_cast<float>(i % 2);
                Ball(out, {0.68f * std::cos(a), y, 0.68f * std::sin(a)}, 0.13f, 5);
            }
            break;
        case Weapon::Sword:
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.4f, 0.0f}, {0.0f, -0.35f, 0.0f}, 0.13f, 0.13f, 8);
            out.UseSubMesh(kWeaponTrim);
            Box(out, {0.0f, -0.42f, 0.0f}, {0.22f, 0.2f, 1.3f});
            Ball(out, {0.0f, 0.45f, 0.0f}, 0.17f, 6);
            out.UseSubMesh(kHead);
            Box(out, {0.0f, -1.85f, 0.0f}, {0.12f, 2.7f, 0.55f});
            // A small box on its edge, which gives the blade its point.
            Box(out, {0.0f, -3.3f, 0.0f}, {0.1f, 0.4f, 0.38f}, {45.0f, 0.0f, 0.0f});
            break;
        case Weapon::Sceptre:
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.9f, 0.0f}, {0.0f, -h, 0.0f}, 0.12f, 0.12f, 8);
            out.UseSubMesh(kHead);
            Ball(out, {0.0f, -h - 0.2f, 0.0f}, 0.62f);
            out.UseSubMesh(kWeaponTrim);
            Cylinder(out, {0.0f, -h + 0.25f, 0.0f}, 0.5f, 0.2f);
            for (float side : {-1.0f, 1.0f})
                AddSweep(out,
                         std::array<Vector3, 3>{Vector3(0.0f, -h - 0.5f, 0.3f * side),
                                                Vector3(0.0f, -h - 0.9f, 0.7f * side),
                                                Vector3(0.0f, -h - 1.2f, 0.45f * side)},
                         std::array<float, 3>{0.12f, 0.1f, 0.04f}, Math::kRight, 6);
            break;
        case Weapon::Scimitar: {
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.35f, 0.0f}, {0.0f, -0.35f, 0.0f}, 0.13f, 0.13f, 8);
            out.UseSubMesh(kWeaponTrim);
            Box(out, {0.0f, -0.4f, 0.0f}, {0.2f, 0.16f, 0.9f});
            out.UseSubMesh(kHead);
            std::array<Vector3, 6> spine{};
            std::array<float, 6> radii{0.3f, 0.34f, 0.36f, 0.34f, 0.26f, 0.06f};
            // The spine drops evenly from -0.5 to -3.4 while its forward shift grows with the
            // square of t: 0.036 at t = 0.2, 0.9 at t = 1. The blade so starts nearly straight and
            // curves most at the tip.
            for (size_t i = 0; i < spine.size(); ++i) {
                const float t = static_cast<float>(i) / 5.0f;
                spine[i] = Vector3(0.0f, -0.5f - 2.9f * t, 0.9f * t * t);
            }
            // Swept round in a builder of its own and then flattened to 0.3 in x, which takes the
            // widest radius from 0.36 to 0.108. Scaling `out` itself would have squashed the hilt
            // as well.
            MeshBuilder blade;
            AddSweep(blade, spine, radii, Math::kRight, 10);
            out.Append(blade, glm::scale(Matrix4x4(1.0f), Vector3(0.3f, 1.0f, 1.0f)));
            break;
        }
        case Weapon::IceClub:
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.35f, 0.0f}, {0.0f, -1.3f, 0.0f}, 0.16f, 0.2f, 6);
            out.UseSubMesh(kHead);
            // Half round like the other club, so the head runs from -1.15 down to -3.55. Six sides
            // where the round parts have 14 give it the facets of ice.
            Lathe(out, Frame({0.0f, -1.15f, 0.0f}, {180.0f, 0.0f, 0.0f}),
                  {{0.0f, 0.0f}, {0.45f, 0.3f}, {0.75f, 1.2f}, {0.6f, 1.9f}, {0.0f, 2.4f}}, 6);
            out.UseSubMesh(kWeaponTrim);
            for (int i = 0; i < 5; ++i) {
                // A fifth of a turn, so the five spikes go evenly round. They start inside the
                // head, at 0.5, and run out to 1.0 while dropping by 0.3.
                const float a = static_cast<float>(i) * 1.2566f;
                AddCapsule(out, {0.5f * std::cos(a), -h, 0.5f * std::sin(a)},
                           {1.0f * std::cos(a), -h - 0.3f, 1.0f * std::sin(a)}, 0.16f, 0.02f, 5);
            }
            break;
        case Weapon::Axe:
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.5f, 0.0f}, {0.0f, -h - 0.7f, 0.0f}, 0.13f, 0.13f, 8);
            out.UseSubMesh(kHead);
            // The blade lies towards +z, with a thinner and taller edge in front of it; the block
            // on the -z side is the back of the axe.
            Box(out, {0.0f, -h, 0.55f}, {0.16f, 1.5f, 0.9f});
            Box(out, {0.0f, -h, 1.05f}, {0.1f, 1.9f, 0.3f});
            out.UseSubMesh(kWeaponTrim);
            Box(out, {0.0f, -h, -0.35f}, {0.2f, 0.5f, 0.55f});
            break;
        case Weapon::CaneHammer:
            // Stripes come from switching the sub-mesh at each piece. The bases step down by the
            // pieces' own height, 0.1, -0.2 and on to -1.4, so they join without gaps or overlap.
            for (int i = 0; i < 6; ++i) {
                out.UseSubMesh(i % 2 == 0 ? kHandle : kHead);
                Cylinder(out, {0.0f, 0.4f - 0.3f * static_cast<float>(i + 1), 0.0f}, 0.17f, 0.3f,
                         {}, 10);
            }
            // Five discs turned on their side, so that a disc's height runs along +x. 5 * 0.36 =
            // 1.8 takes them from -0.9 to 0.9, which centres the hammer's head on the handle.
            for (int i = 0; i < 5; ++i) {
                out.UseSubMesh(i % 2 == 0 ? kHandle : kHead);
                Cylinder(out, {-0.9f + 0.36f * static_cast<float>(i), -h, 0.0f}, 0.6f, 0.36f,
                         {0.0f, 0.0f, -90.0f}, kRound);
            }
            break;
        case Weapon::Lollipop:
            out.UseSubMesh(kHandle);
            AddCapsule(out, {0.0f, 0.5f, 0.0f}, {0.0f, -h + 0.8f, 0.0f}, 0.12f, 0.12f, 8);
            out.UseSubMesh(kHead);
            // Three discs facing along z, one inside the other. The smaller the disc, the thicker
            // it is: 0.4, 0.48 and 0.56 deep, so each stands 0.04 proud on both faces and the
            // rings show from either side without flickering against each other.
            Cylinder(out, {0.0f, -h, -0.2f}, 1.0f, 0.4f, {90.0f, 0.0f, 0.0f}, 20);
            out.UseSubMesh(kWeaponTrim);
            Cylinder(out, {0.0f, -h, -0.24f}, 0.72f, 0.48f, {90.0f, 0.0f, 0.0f}, 20);
            out.UseSubMesh(kHead);
            Cylinder(out, {0.0f, -h, -0.28f}, 0.4f, 0.56f, {90.0f, 0.0f, 0.0f}, 16);
            break;
    }
}

// Makes a new material on each call; systems that should share one have to be handed the same
// pointer, as the two builders of effects below do.
MaterialPtr ParticleMaterial() {
    auto material = std::make_shared<Material>("Stickfolk/Particle", "BossParticle");
    material->SetRenderQueue(Material::kTransparentQueue);
    return material;
}

// Sets up a one-shot system that emits nothing yet: looping is off and the steady rate is zero, so
// the caller has to add a burst.
ParticleSystem* AddParticles(GameObject* parent, const char* name, const MaterialPtr& material) {
    GameObject* go = Node(parent, name, Vector3(0.0f));
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->SetSharedMaterial(material);
    ParticleSystem::MainModule& main = particles->main();
    main.loop = false;
    // Particles stay where they were born. In local space the dust would be dragged along with the
    // swinging weapon.
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    particles->emission().rateOverTime = 0.0f;
    return particles;
}

// The blow landing: a ring of dust and a spray of chips in the weapon's colours.
ParticleSystem* AddImpact(GameObject* weapon, const Look& look) {
    ParticleSystem* dust = AddParticles(weapon, "HitEffect", ParticleMaterial());
    ParticleSystem::MainModule& main = dust->main();
    // The system is there from the moment the boss is built, so it must wait to be played and not
    // go off as he appears.
    main.playOnAwake = false;
    main.duration = 0.6f;
    main.startLifetime = {0.35f, 0.7f};
    main.startSpeed = {4.0f, 8.0f};
    main.startSize = {0.35f, 0.8f};
    // From pale dust to the weapon head's colour mixed half with white.
    main.startColor = {Color(0.95f, 0.9f, 0.8f), Color::Lerp(look.head, Color::white(), 0.5f)};
    main.gravityModifier = 0.8f;
    main.maxParticles = 60;
    // A single burst of 40 at the start, which stays under the limit of 60 particles set above.
    dust->emission().bursts = {{0.0f, 40, 1, 0.01f, 1.0f}};
    dust->shape().shapeType = ParticleSystemShapeType::Hemisphere;
    dust->shape().radius = 0.8f;
    dust->sizeOverLifetime() = {true, 1.0f, 0.2f};
    dust->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    return dust;
}

}  // namespace

namespace BossArt {

// The tree is root, Pose, then the hips and the two legs side by side; torso, head and arms hang
// from the hips, and the weapon from the right arm. Moving the hips so carries the upper body and
// the weapon but leaves the legs where they stand.
GameObject* BuildBoss(Theme theme, bool second) {
    const Look& look = LookOf(theme, second);
    const std::string name = look.name;
    // In the order of Slot. The dark colour is the one that does not come from the look.
    const Materials body{Toon::Make((name + "Skin").c_str(), look.skin),
                         Toon::Make((name + "Cloth").c_str(), look.cloth),
                         Toon::Make((name + "Trim").c_str(), look.trim),
                         Toon::Make((name + "Dark").c_str(), Rgb(34, 26, 30))};
    // In the order of WeaponSlot.
    const Materials weaponMaterials{Toon::Make((name + "Handle").c_str(), look.handle),
                                    Toon::Make((name + "WeaponHead").c_str(), look.head),
                                    Toon::Make((name + "WeaponTrim").c_str(), look.trim)};

    GameObject* root = GameObject::Create("Boss_" + name);
    auto* animator = root->AddComponent<Animator>(BossPoseClip::MakeController());
    root->AddComponent<AnimationEventTrigger>();
    auto* pose = root->AddComponent<BossPoseClip>();

    // A node between the boss's root and his parts, so the pose clip can move the whole figure
    // while the root keeps the boss's place in the level.
    GameObject* poseRoot = Node(root, "Pose", Vector3(0.0f));
    GameObject* hips = Node(poseRoot, "Hips", {0.0f, kHipHeight, 0.0f});
    {
        MeshBuilder torso;
        AddTorso(torso, look);
        // The mesh goes on a child of the pivot, here and for the other parts, so the pivots stay
        // bare joints for the clip to turn.
        Dress(Node(hips, "Torso", Vector3(0.0f)), torso, 4, body, name + "Torso");
    }
    GameObject* head = Node(hips, "Head", {0.0f, kTorsoHeight, 0.0f});
    {
        MeshBuilder mesh;
        AddHead(mesh, look);
        Dress(Node(head, "HeadModel", Vector3(0.0f)), mesh, 4, body, name + "Head");
    }
    MeshBuilder armMesh;
    AddArm(armMesh, look);
    // Built here and not through Dress, which would build a mesh for each arm. The last slot has
    // to be opened by hand for that reason: an arm draws nothing dark, yet the mesh needs four
    // sub-meshes to go with the four body materials.
    const MeshPtr arm = [&] {
        armMesh.UseSubMesh(3);
        return armMesh.Build(name + "Arm");
    }();
    const float shoulderY = kTorsoHeight - kShoulderDrop;
    // The right side is +x. The sand giant's chest of 1.15 puts his arms at 1.5525 from the
    // middle.
    GameObject* rightArm = Node(hips, "RightArm", {kShoulderWidth * look.chest, shoulderY, 0.0f});
    GameObject* leftArm = Node(hips, "LeftArm", {-kShoulderWidth * look.chest, shoulderY, 0.0f});
    for (GameObject* side : {rightArm, leftArm}) {
        GameObject* model = Node(side, "ArmModel", Vector3(0.0f));
        model->AddComponent<MeshFilter>(arm);
        model->AddComponent<MeshRenderer>()->SetSharedMaterials(body);
    }
    MeshBuilder legMesh;
    AddLeg(legMesh, look);
    // Opens the fourth slot, as for the arm; clothed legs use cloth and trim and would stop short
    // of it.
    legMesh.UseSubMesh(3);
    const MeshPtr leg = legMesh.Build(name + "Leg");
    // Spread by the belly so that wide thighs do not run into each other: 0.62 * 1.3 = 0.806 for
    // the bear.
    GameObject* rightLeg = Node(poseRoot, "RightLeg", {kHipWidth * look.belly, kHipHeight, 0.0f});
    GameObject* leftLeg = Node(poseRoot, "LeftLeg", {-kHipWidth * look.belly, kHipHeight, 0.0f});
    for (GameObject* side : {rightLeg, leftLeg}) {
        GameObject* model = Node(side, "LegModel", Vector3(0.0f));
        model->AddComponent<MeshFilter>(leg);
        model->AddComponent<MeshRenderer>()->SetSharedMaterials(body);
    }

    // The weapon: its trigger covers the head, which is what reaches the crowd.
    GameObject* weapon = Node(rightArm, "Weapon", {0.0f, -kArmLength, 0.0f});
    // The layer goes on the node that carries the trigger.
    weapon->SetLayer(GameConstants::ENEMYWEAPON);
    {
        MeshBuilder mesh;
        AddWeapon(mesh, look.weapon);
        Dress(Node(weapon, "WeaponModel", Vector3(0.0f)), mesh, 3, weaponMaterials,
              name + "Weapon");
    }
    auto* trigger = weapon->AddComponent<CapsuleCollider>();
    trigger->SetIsTrigger(true);
    // Axis 1 is y, the direction in which the weapon hangs from the hand.
    trigger->SetDirection(1);
    trigger->SetRadius(kWeaponHeadRadius);
    trigger->SetHeight(kWeaponHeadLength);
    trigger->SetCenter({0.0f, -kWeaponHeadCentre, 0.0f});
    auto* lethal = weapon->AddComponent<EnemyBossWeapon>();
    // 0.4 beyond the head's centre, towards the end that comes down on the ground.
    lethal->_effectPos = Node(weapon, "EffectPos", {0.0f, -kWeaponHeadCentre - 0.4f, 0.0f});
    lethal->_attackEffect = AddImpact(weapon, look);
    lethal->_isCustomRotation = true;  // the dust rises from the ground, however the club lands
    lethal->_particleRotation = Vector3(-90.0f, 0.0f, 0.0f);

    // The clip gets the pivots and not the models under them, so a rotation turns a part about its
    // joint. These fields are filled last because the nodes have to exist first.
    pose->_animator = animator;
    pose->_root = poseRoot;
    pose->_hips = hips;
    pose->_head = head;
    pose->_rightArm = rightArm;
    pose->_leftArm = leftArm;
    pose->_rightLeg = rightLeg;
    pose->_leftLeg = leftLeg;
    pose->_hipHeight = kHipHeight;
    return root;
}

// ---------------------------------------------------------------------------------------------
// Castles.

namespace {

struct CastleLook {
    const char* name;
    // The two castles of a theme differ in the flag alone: BuildCastle takes `secondFlag` for the
    // second one.
    Color wall, roof, trim, flag, secondFlag;
    // Rounded roofs in place of pointed ones, on all three towers.
    bool domes;
};

const CastleLook& CastleOf(Theme theme) {
    static const std::array<CastleLook, 4> looks{{
        {"Meadow", Rgb(168, 168, 178), Rgb(58, 98, 196), Rgb(128, 128, 140), Rgb(226, 52, 52),
         Rgb(250, 204, 40), false},
        {"Desert", Rgb(204, 142, 90), Rgb(240, 236, 224), Rgb(196, 150, 86), Rgb(40, 90, 190),
         Rgb(200, 40, 48), true},
        {"Snow", Rgb(122, 168, 212), Rgb(250, 252, 255), Rgb(150, 196, 232), Rgb(60, 120, 220),
         Rgb(94, 200, 230), false},
        {"Candy", Rgb(252, 186, 214), Rgb(120, 70, 40), Rgb(250, 250, 250), Rgb(100, 220, 180),
         Rgb(255, 214, 60), true},
    }};
    // One row a theme, in the order of the themes' numbers.
    return looks[static_cast<size_t>(theme)];
}

// The order of the material list in BuildCastle.
enum CastleSlot : int { kWall = 0, kRoof = 1, kCastleTrim = 2, kCastleDark = 3, kFlag = 4 };

void Roof(MeshBuilder& out, const Vector3& base, float radius, float height, bool dome) {
    out.UseSubMesh(kRoof);
    if (dome) {
        // Bulges to 1.05 of the radius before it closes, which gives the onion shape. The bottom
        // stays open in both roofs, as it rests on the tower's ring.
        Lathe(out, Frame(base),
              {{radius, 0.0f},
               {radius * 1.05f, height * 0.3f},
               {radius * 0.8f, height * 0.72f},
               {radius * 0.35f, height * 0.92f},
               {0.0f, height}},
              kRound);
    } else {
        // The middle point lies on the straight line from rim to tip, 0.55 of the radius at 0.45
        // of the height, so this is a plain cone. The point adds a ring that carries the true
        // normal of the slope, between the rim and a tip whose normal points up.
        Lathe(out, Frame(base), {{radius, 0.0f}, {radius * 0.55f, height * 0.45f}, {0.0f, height}},
              kRound);
    }
}

void Flag(MeshBuilder& out, const Vector3& top) {
    out.UseSubMesh(kCastleTrim);
    Cylinder(out, top, 0.08f, 2.6f, {}, 6);
    out.UseSubMesh(kFlag);
    // Half the cloth's width to the side, so its inner edge meets the pole.
    Box(out, top + Vector3(0.75f, 2.1f, 0.0f), {1.5f, 0.9f, 0.06f});
}

// Stacks wall, ring, roof and flag from `base` up. A corner tower of radius 2.3 and height 9.5 has
// its ring up to 10.3; a pointed roof adds 5.06, and the pole starts at 15.16.
void Tower(MeshBuilder& out, const Vector3& base, float radius, float height, bool dome) {
    out.UseSubMesh(kWall);
    Cylinder(out, base, radius, height);
    out.UseSubMesh(kCastleTrim);
    Cylinder(out, base + Vector3(0.0f, height, 0.0f), radius * 1.15f, 0.8f);
    out.UseSubMesh(kCastleDark);
    // Two windows on the +z side, at 0.45 and 0.75 of the wall's height.
    for (int i = 0; i < 2; ++i)
        Box(out, base + Vector3(0.0f, height * (0.45f + 0.3f * static_cast<float>(i)), radius),
            {0.55f, 1.1f, 0.2f});
    const float roofHeight = dome ? radius * 1.8f : radius * 2.2f;
    // Wider than the ring below it, 1.2 against 1.15 of the radius, so the roof overhangs.
    Roof(out, base + Vector3(0.0f, height + 0.8f, 0.0f), radius * 1.2f, roofHeight, dome);
    // Sunk 0.2 into the roof, since the tip narrows to nothing and the pole would seem to float on
    // it.
    Flag(out, base + Vector3(0.0f, height + 0.8f + roofHeight - 0.2f, 0.0f));
}

}  // namespace

GameObject* BuildCastle(Theme theme, bool second) {
    const CastleLook& look = CastleOf(theme);
    const std::string name = std::string(look.name) + "Castle";
    MeshBuilder out;
    // The front wall with its gate and battlements, the gate facing +z.
    out.UseSubMesh(kWall);
    // Spans x from -9 to 9. The corner towers stand at 9.4 with a radius of 2.3 and so swallow
    // both ends of the wall.
    Box(out, {0.0f, 3.0f, 0.0f}, {18.0f, 6.0f, 2.0f});
    out.UseSubMesh(kCastleTrim);
    // Nine blocks from x = -8 to 8, two apart; at 1.1 wide they leave gaps of 0.9. They are
    // slightly deeper than the wall, so their faces do not coincide with its own.
    for (int i = 0; i < 9; ++i)
        Box(out, {-8.0f + 2.0f * static_cast<float>(i), 6.45f, 0.0f}, {1.1f, 0.9f, 2.1f});
    Box(out, {0.0f, 5.0f, 1.05f}, {5.4f, 0.5f, 0.3f});
    out.UseSubMesh(kCastleDark);
    // Set in layers: the wall's face is at z = 1, the gate's at 1.07 and the bars' at 1.15. Faces
    // at the same depth would flicker.
    Box(out, {0.0f, 2.3f, 1.02f}, {4.2f, 4.6f, 0.1f});
    out.UseSubMesh(kCastleTrim);
    for (int i = 0; i < 5; ++i)
        Box(out, {-1.6f + 0.8f * static_cast<float>(i), 2.3f, 1.1f}, {0.14f, 4.6f, 0.1f});
    // The keep behind the wall.
    out.UseSubMesh(kWall);
    // The front of the keep comes to z = -2, and its windows at -1.95 show just before it. Its top
    // is at 11, where the middle tower begins.
    Box(out, {0.0f, 5.5f, -5.0f}, {9.0f, 11.0f, 6.0f});
    out.UseSubMesh(kCastleDark);
    for (float x : {-2.6f, 0.0f, 2.6f})
        Box(out, {x, 8.0f, -1.95f}, {0.9f, 1.6f, 0.1f});
    Tower(out, {0.0f, 11.0f, -5.0f}, 2.6f, 4.0f, look.domes);
    // Two corner towers.
    for (float side : {-1.0f, 1.0f})
        Tower(out, {9.4f * side, 0.0f, 0.0f}, 2.3f, 9.5f, look.domes);

    // Must follow CastleSlot, since sub-mesh i is drawn with material i.
    const Materials materials{
        Toon::Make((name + "Wall").c_str(), look.wall),
        Toon::Make((name + "Roof").c_str(), look.roof),
        Toon::Make((name + "Trim").c_str(), look.trim),
        Toon::Make((name + "Dark").c_str(), Rgb(52, 40, 48)),
        Toon::Make((name + "Flag").c_str(), second ? look.secondFlag : look.flag)};
    GameObject* root = GameObject::Create(name);
    Dress(Node(root, "Model", Vector3(0.0f)), out, 5, materials, name);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Effects.

GameObject* BuildHitSparks() {
    GameObject* root = GameObject::Create("BossHitSparks");
    ParticleSystem* sparks = AddParticles(root, "Sparks", ParticleMaterial());
    ParticleSystem::MainModule& main = sparks->main();
    // Plays as soon as the object comes to life, unlike the weapon's dust, so whoever creates it
    // has nothing to start.
    main.playOnAwake = true;
    main.duration = 0.5f;
    main.startLifetime = {0.25f, 0.5f};
    main.startSpeed = {3.0f, 7.0f};
    main.startSize = {0.15f, 0.35f};
    main.startColor = {Color(1.0f, 0.95f, 0.4f), Color(1.0f, 0.6f, 0.2f)};
    main.gravityModifier = 0.5f;
    main.maxParticles = 24;
    sparks->emission().bursts = {{0.0f, 14, 1, 0.01f, 1.0f}};
    sparks->shape().shapeType = ParticleSystemShapeType::Sphere;
    sparks->shape().radius = 0.25f;
    sparks->sizeOverLifetime() = {true, 1.0f, 0.1f};
    sparks->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    // Takes the sparks' material, so the effect makes one and not two.
    ParticleSystem* flash = AddParticles(root, "Flash", sparks->sharedMaterial());
    ParticleSystem::MainModule& pop = flash->main();
    pop.playOnAwake = true;
    pop.duration = 0.2f;
    pop.startLifetime = 0.15f;
    // A single particle that does not move, with the emission shape off so that it appears right
    // at the effect's origin. It swells from half its size to 1.2 while it fades, within 0.15 s.
    pop.startSpeed = 0.0f;
    pop.startSize = {0.9f, 1.3f};
    pop.startColor = Color(1.0f, 1.0f, 0.85f, 0.9f);
    pop.maxParticles = 1;
    flash->emission().bursts = {{0.0f, 1, 1, 0.01f, 1.0f}};
    flash->shape().enabled = false;
    flash->sizeOverLifetime() = {true, 0.5f, 1.2f};
    flash->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    return root;
}

GameObject* BuildDeathBurst() {
    GameObject* root = GameObject::Create("BossDeathBurst");
    // Shared by the smoke and the stars.
    const MaterialPtr material = ParticleMaterial();
    ParticleSystem* smoke = AddParticles(root, "Smoke", material);
    ParticleSystem::MainModule& main = smoke->main();
    main.playOnAwake = true;
    main.duration = 1.5f;
    main.startLifetime = {0.8f, 1.6f};
    main.startSpeed = {2.0f, 6.0f};
    main.startSize = {1.0f, 2.2f};
    main.startColor = {Color(0.92f, 0.9f, 0.95f, 0.9f), Color(0.75f, 0.72f, 0.8f, 0.8f)};
    // Negative gravity lets the smoke drift upwards, while the stars below, at 0.9, are thrown up
    // and fall back.
    main.gravityModifier = -0.1f;
    main.maxParticles = 60;
    smoke->emission().bursts = {{0.0f, 40, 1, 0.01f, 1.0f}};
    smoke->shape().shapeType = ParticleSystemShapeType::Sphere;
    smoke->shape().radius = 2.0f;
    // The smoke spreads as it fades, so the largest puff of 2.2 ends at 2.2 * 1.4 = 3.08.
    smoke->sizeOverLifetime() = {true, 0.6f, 1.4f};
    smoke->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
    ParticleSystem* stars = AddParticles(root, "Stars", material);
    ParticleSystem::MainModule& burst = stars->main();
    burst.playOnAwake = true;
    burst.duration = 1.0f;
    burst.startLifetime = {0.8f, 1.4f};
    burst.startSpeed = {6.0f, 12.0f};
    burst.startSize = {0.3f, 0.6f};
    burst.startColor = {Color(1.0f, 0.9f, 0.3f), Color(1.0f, 0.5f, 0.8f)};
    burst.gravityModifier = 0.9f;
    burst.maxParticles = 80;
    stars->emission().bursts = {{0.0f, 60, 1, 0.01f, 1.0f}};
    stars->shape().shapeType = ParticleSystemShapeType::Hemisphere;
    stars->shape().radius = 1.0f;
    // The stars shrink to a fifth and are not faded, so they keep their full colour until their
    // lifetime ends.
    stars->sizeOverLifetime() = {true, 1.0f, 0.2f};
    return root;
}

}  // namespace BossArt

// The crowd's look, built in code.
//
// The stickman is a small rig (pelvis, spine, head, two-segment arms and legs) posed by joint
// angles. Every animation frame is the rig posed once and baked into one smooth-shaded mesh of
// round-ended limbs, so a frame step at run time is a single mesh swap. Each frame is then set
// down so that its lowest point touches y = 0: the planted foot stays on the road and the body's
// bob in the run falls out of the leg angles by itself. The bow is baked per frame the same way,
// at the left hand, so the two frame lists of a bow animation always line up.
//
// Everything here is built once per process and shared: every stickman of a colour points at the
// same frame meshes and the same material, which is what lets the renderer batch a crowd.
#include "game/crowd/StickmanArt.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "game/art/Label.h"
#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "game/crowd/StickmanMeshAnimator.h"
#include "platform/core/BootService.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace {

float Radians(float degrees) {
    return degrees * Math::kPi / 180.0f;
}

// A flat disc in the x-z plane facing up.
std::shared_ptr<Mesh> DiscMesh(float radius, int segments) {
    MeshBuilder out;
    const uint32_t centre = out.Vertex(Vector3(0.0f), Math::kUp, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
        const float angle = 2.0f * Math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 d(std::cos(angle), std::sin(angle));
        rim.push_back(out.Vertex(Vector3(d.x * radius, 0.0f, d.y * radius), Math::kUp,
                                 {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y}));
    }
    for (size_t i = 0; i < static_cast<size_t>(segments); ++i)
        out.Triangle(centre, rim[i], rim[i + 1]);
    return out.Build("BloodDisc");
}

// ---------------------------------------------------------------------------------------------
// The rig

// Sizes of the figure: about 1.8 tall, the hips at 0.95.
constexpr float kPelvisHeight = 0.95f;
constexpr float kSpine = 0.40f;
constexpr float kNeck = 0.26f;
constexpr float kHeadRadius = 0.19f;
constexpr float kWaistRadius = 0.13f;
constexpr float kChestRadius = 0.15f;
constexpr float kShoulderWidth = 0.21f;  // half
constexpr float kShoulderDrop = 0.05f;
constexpr float kUpperArm = 0.29f;
constexpr float kForearm = 0.27f;
constexpr float kArmRadius = 0.062f;
constexpr float kHandRadius = 0.068f;
constexpr float kHipWidth = 0.085f;  // half
constexpr float kHipDrop = 0.03f;
constexpr float kThigh = 0.44f;
constexpr float kShin = 0.42f;
constexpr float kLegRadius = 0.078f;
constexpr float kAnkleRadius = 0.066f;

// Facets around: enough to read as round under toon light, few enough for a big crowd.
constexpr int kLimbSides = 6;
constexpr int kTorsoSides = 8;
constexpr int kHeadSides = 9;
constexpr int kHeadRings = 5;

// Degrees. swing: the limb's end forward (+) or back; spread: away from the body's middle;
// bend: an elbow folds its forearm forward and up, a knee folds its shin back.
struct LimbPose {
    float swing = 0.0f;
    float spread = 0.0f;
    float bend = 0.0f;
};

struct Pose {
    float lean = 0.0f;    // the spine forward
    float twist = 0.0f;   // the chest about the spine; + brings the right shoulder back
    float hipYaw = 0.0f;  // the hips about the vertical; + brings the right hip back
    float nod = 0.0f;     // the head forward
    LimbPose leftArm, rightArm, leftLeg, rightLeg;
};

LimbPose Mix(const LimbPose& a, const LimbPose& b, float w) {
    return {a.swing + (b.swing - a.swing) * w, a.spread + (b.spread - a.spread) * w,
            a.bend + (b.bend - a.bend) * w};
}

Pose Mix(const Pose& a, const Pose& b, float w) {
    const auto f = [w](float x, float y) { return x + (y - x) * w; };
    return {f(a.lean, b.lean),
            f(a.twist, b.twist),
            f(a.hipYaw, b.hipYaw),
            f(a.nod, b.nod),
            Mix(a.leftArm, b.leftArm, w),
            Mix(a.rightArm, b.rightArm, w),
            Mix(a.leftLeg, b.leftLeg, w),
            Mix(a.rightLeg, b.rightLeg, w)};
}

Matrix4x4 RotX(float degrees) {
    return glm::rotate(Matrix4x4(1.0f), Radians(degrees), Math::kRight);
}
Matrix4x4 RotY(float degrees) {
    return glm::rotate(Matrix4x4(1.0f), Radians(degrees), Math::kUp);
}
Matrix4x4 RotZ(float degrees) {
    return glm::rotate(Matrix4x4(1.0f), Radians(degrees), Math::kForward);
}
Matrix4x4 Move(const Vector3& by) {
    return glm::translate(Matrix4x4(1.0f), by);
}
Vector3 PointOf(const Matrix4x4& m, const Vector3& local = Vector3(0.0f)) {
    return Vector3(m * Vector4(local, 1.0f));
}

// The joints of a posed figure, before it is set down on the ground.
struct Skeleton {
    Vector3 pelvis, chest, head, headUp;
    Vector3 shoulder[2], elbow[2], hand[2];  // [0] left, [1] right
    Vector3 hip[2], knee[2], ankle[2];
    Matrix4x4 spine{1.0f};  // the chest's frame, which the bow takes its turn from
};

Skeleton Solve(const Pose& pose) {
    Skeleton s;
    // Right-handed rotations: about x, + tips +y towards +z (forward); about y, + turns +x
    // towards -z (back); about z, + turns -y towards +x.
    const Matrix4x4 pelvis = Move({0.0f, kPelvisHeight, 0.0f}) * RotY(pose.hipYaw);
    const Matrix4x4 spine = pelvis * RotY(pose.twist - pose.hipYaw) * RotX(pose.lean);
    const Matrix4x4 chest = spine * Move({0.0f, kSpine, 0.0f});
    const Matrix4x4 neck = chest * RotX(pose.nod);
    s.pelvis = PointOf(pelvis);
    s.chest = PointOf(chest);
    s.head = PointOf(neck, {0.0f, kNeck, 0.0f});
    s.headUp = glm::mat3(neck) * Math::kUp;
    s.spine = spine;

    const LimbPose* arms[2] = {&pose.leftArm, &pose.rightArm};
    const LimbPose* legs[2] = {&pose.leftLeg, &pose.rightLeg};
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const LimbPose& arm = *arms[i];
        const Matrix4x4 shoulder = chest * Move({side * kShoulderWidth, -kShoulderDrop, 0.0f}) *
                                   RotX(-arm.swing) * RotZ(side * arm.spread);
        const Matrix4x4 elbow = shoulder * Move({0.0f, -kUpperArm, 0.0f}) * RotX(-arm.bend);
        s.shoulder[i] = PointOf(shoulder);
        s.elbow[i] = PointOf(elbow);
        s.hand[i] = PointOf(elbow, {0.0f, -kForearm, 0.0f});

        const LimbPose& leg = *legs[i];
        const Matrix4x4 hip = pelvis * Move({side * kHipWidth, -kHipDrop, 0.0f}) *
                              RotX(-leg.swing) * RotZ(side * leg.spread);
        const Matrix4x4 knee = hip * Move({0.0f, -kThigh, 0.0f}) * RotX(leg.bend);
        s.hip[i] = PointOf(hip);
        s.knee[i] = PointOf(knee);
        s.ankle[i] = PointOf(knee, {0.0f, -kShin, 0.0f});
    }
    return s;
}

void AddBody(MeshBuilder& out, const Skeleton& s) {
    AddCapsule(out, s.pelvis, s.chest, kWaistRadius, kChestRadius, kTorsoSides);
    AddBall(out, s.head, s.headUp, kHeadRadius, kHeadRings, kHeadSides);
    for (int i = 0; i < 2; ++i) {
        AddCapsule(out, s.shoulder[i], s.elbow[i], kArmRadius, kArmRadius, kLimbSides);
        AddCapsule(out, s.elbow[i], s.hand[i], kArmRadius, kHandRadius, kLimbSides);
        AddCapsule(out, s.hip[i], s.knee[i], kLegRadius, kLegRadius, kLimbSides);
        AddCapsule(out, s.knee[i], s.ankle[i], kLegRadius, kAnkleRadius, kLimbSides);
    }
}

// The bow in its own frame: the grip at the origin, the stave upright and bulging forward (+z),
// the string behind it.
const MeshBuilder& BowShape() {
    static const MeshBuilder shape = [] {
        MeshBuilder out;
        constexpr int kSegments = 8;
        constexpr float kBend = 0.5f;    // radius of the stave's arc
        constexpr float kReach = 50.0f;  // degrees of arc either side of the grip
        std::vector<Vector3> stave;
        std::vector<float> radii;
        for (int k = 0; k <= kSegments; ++k) {
            const float t = static_cast<float>(k) / kSegments * 2.0f - 1.0f;
            const float a = Radians(kReach * t);
            stave.emplace_back(0.0f, kBend * std::sin(a), kBend * (std::cos(a) - 1.0f));
            radii.push_back(0.018f + 0.014f * (1.0f - std::abs(t)));  // thicker at the grip
        }
        AddSweep(out, stave, radii, Math::kRight, 5);
        const std::array<Vector3, 2> string{stave.front(), stave.back()};
        const std::array<float, 2> thin{0.006f, 0.006f};
        AddSweep(out, string, thin, Math::kRight, 3);
        return out;
    }();
    return shape;
}

void AddBow(MeshBuilder& out, const Skeleton& s) {
    // Held in the left hand, upright in the chest's frame so it leans and turns with the body.
    Matrix4x4 frame = glm::mat4(glm::mat3(s.spine));
    frame[3] = Vector4(s.hand[0], 1.0f);
    out.Append(BowShape(), frame);
}

// ---------------------------------------------------------------------------------------------
// Animations

// Phase t in [0, 1) of a looping animation.
using PoseAt = std::function<Pose(float t)>;

struct AnimationRecipe {
    AnimationList name;
    int frames;
    float speed;
    bool bow;
    PoseAt pose;
};

// Keyframes (t, pose) with t rising from 0; the last pose eases back into the first.
Pose Keyed(std::span<const std::pair<float, Pose>> keys, float t) {
    for (size_t k = 0; k < keys.size(); ++k) {
        const float start = keys[k].first;
        const float end = k + 1 < keys.size() ? keys[k + 1].first : 1.0f;
        if (t < end || k + 1 == keys.size()) {
            const Pose& to = k + 1 < keys.size() ? keys[k + 1].second : keys[0].second;
            const float w =
                end > start ? std::clamp((t - start) / (end - start), 0.0f, 1.0f) : 1.0f;
            return Mix(keys[k].second, to, 0.5f - 0.5f * std::cos(w * Math::kPi));
        }
    }
    return keys.empty() ? Pose{} : keys[0].second;
}

// The legs and lean of the run, shared by the plain and the bow run.
Pose RunLegs(float t) {
    const float phase = 2.0f * Math::kPi * t;
    const float s = std::sin(phase), c = std::cos(phase);
    Pose p;
    p.lean = 12.0f;
    p.nod = -6.0f;
    p.hipYaw = 6.0f * s;
    // A leg swinging forward tucks its shin up; a leg under load gives a little at the knee
    // as the body passes over it, which keeps the bob of the stride small.
    const auto knee = [s](float forward) {
        const float under = 1.0f - std::abs(s);  // 1 with the body right over the foot
        return forward > 0.0f ? 12.0f + 105.0f * forward : 8.0f + 26.0f * under * under;
    };
    p.leftLeg = {30.0f * s, 2.0f, knee(c)};
    p.rightLeg = {-30.0f * s, 2.0f, knee(-c)};
    return p;
}

Pose Idle(float t) {
    const float s = std::sin(2.0f * Math::kPi * t);
    Pose p;
    p.lean = 1.0f + 1.2f * s;
    p.nod = -1.5f * s;
    p.leftArm = {3.0f, 7.0f + 2.0f * s, 12.0f + 3.0f * s};
    p.rightArm = {3.0f, 7.0f + 2.0f * s, 12.0f + 3.0f * s};
    p.leftLeg = {2.0f, 3.0f, 5.0f + 2.0f * s};
    p.rightLeg = {-2.0f, 3.0f, 5.0f + 2.0f * s};
    return p;
}

Pose Running(float t) {
    const float s = std::sin(2.0f * Math::kPi * t);
    Pose p = RunLegs(t);
    p.twist = -8.0f * s;  // the forward arm's shoulder leads
    p.leftArm = {-38.0f * s, 8.0f, 88.0f - 8.0f * s};
    p.rightArm = {38.0f * s, 8.0f, 88.0f + 8.0f * s};
    return p;
}

// Bow up in the left hand, the right hand at the string by the chest.
void HoldBow(Pose& p, float sway) {
    p.twist = 14.0f;
    p.leftArm = {80.0f + sway, -4.0f, 8.0f};
    p.rightArm = {78.0f + sway, -28.0f, 118.0f};
}

Pose IdleBow(float t) {
    const float s = std::sin(2.0f * Math::kPi * t);
    Pose p;
    p.lean = 1.0f + s;
    p.nod = -4.0f;
    p.hipYaw = 10.0f;
    p.leftLeg = {10.0f, 6.0f, 8.0f + 2.0f * s};
    p.rightLeg = {-10.0f, 6.0f, 8.0f + 2.0f * s};
    HoldBow(p, 1.5f * s);
    return p;
}

Pose RunningBow(float t) {
    Pose p = RunLegs(t);
    p.lean = 8.0f;
    HoldBow(p, 3.0f * std::sin(4.0f * Math::kPi * t));
    return p;
}

Pose FightStance() {
    Pose p;
    p.lean = 8.0f;
    p.leftArm = {48.0f, 12.0f, 112.0f};
    p.rightArm = {48.0f, 12.0f, 112.0f};
    p.leftLeg = {14.0f, 6.0f, 18.0f};
    p.rightLeg = {-12.0f, 6.0f, 18.0f};
    return p;
}

Pose AttackPunch(float t) {
    const Pose guard = FightStance();
    Pose right = guard, left = guard;
    right.twist = -20.0f;
    right.rightArm = {88.0f, -6.0f, 6.0f};
    left.twist = 20.0f;
    left.leftArm = {88.0f, -6.0f, 6.0f};
    const std::array<std::pair<float, Pose>, 4> keys{
        {{0.0f, guard}, {0.2f, right}, {0.5f, guard}, {0.7f, left}}};
    return Keyed(keys, t);
}

Pose AttackKick(float t) {
    Pose stance = FightStance();
    stance.rightLeg = {-8.0f, 6.0f, 15.0f};
    stance.leftLeg = {4.0f, 6.0f, 10.0f};
    Pose chamber = stance;
    chamber.lean = -4.0f;
    chamber.rightLeg = {70.0f, 4.0f, 105.0f};
    chamber.leftArm.spread = chamber.rightArm.spread = 25.0f;
    Pose strike = chamber;
    strike.lean = -14.0f;
    strike.twist = 10.0f;
    strike.rightLeg = {88.0f, 2.0f, 6.0f};
    strike.leftArm = {30.0f, 40.0f, 60.0f};
    strike.rightArm = {-20.0f, 35.0f, 40.0f};
    const std::array<std::pair<float, Pose>, 4> keys{
        {{0.0f, stance}, {0.3f, chamber}, {0.48f, strike}, {0.7f, chamber}}};
    return Keyed(keys, t);
}

Pose BossHit(float t) {
    const float a = 2.0f * Math::kPi * t;
    Pose p;
    p.lean = -14.0f + 5.0f * std::sin(a);
    p.twist = 18.0f * std::sin(2.0f * a);
    p.nod = 16.0f * std::sin(2.0f * a + 0.6f);
    p.leftArm = {95.0f + 70.0f * std::sin(2.0f * a), 55.0f + 35.0f * std::sin(2.0f * a + 1.3f),
                 40.0f + 35.0f * std::sin(2.0f * a + 2.0f)};
    p.rightArm = {95.0f - 70.0f * std::sin(2.0f * a), 55.0f + 35.0f * std::sin(2.0f * a + 2.4f),
                  40.0f + 35.0f * std::sin(2.0f * a + 0.7f)};
    p.leftLeg = {25.0f * std::sin(2.0f * a), 8.0f, 30.0f + 25.0f * std::cos(2.0f * a)};
    p.rightLeg = {-25.0f * std::sin(2.0f * a), 8.0f, 30.0f - 25.0f * std::cos(2.0f * a)};
    return p;
}

// Frames are shown for 0.03 s divided by the speed. The run: 20 frames at 0.95, one stride pair
// in 0.63 s (about 1.5 a second; exactly 1.5 at 30 and 60 frames a second, where a step lands
// every frame or every second frame).
const std::vector<AnimationRecipe>& Recipes() {
    static const std::vector<AnimationRecipe> recipes{
        {AnimationList::Idle, 24, 0.5f, false, Idle},
        {AnimationList::IdleBow, 24, 0.5f, true, IdleBow},
        {AnimationList::Running, 20, 0.95f, false, Running},
        {AnimationList::RunningBow, 20, 0.95f, true, RunningBow},
        {AnimationList::AttackPunch, 18, 1.0f, false, AttackPunch},
        {AnimationList::AttackKick, 18, 0.9f, false, AttackKick},
        {AnimationList::BossHit, 16, 1.2f, false, BossHit},
    };
    return recipes;
}

const char* NameOf(AnimationList name) {
    switch (name) {
        case AnimationList::Idle:
            return "Idle";
        case AnimationList::IdleBow:
            return "IdleBow";
        case AnimationList::Running:
            return "Running";
        case AnimationList::RunningBow:
            return "RunningBow";
        case AnimationList::AttackPunch:
            return "AttackPunch";
        case AnimationList::AttackKick:
            return "AttackKick";
        case AnimationList::BossHit:
            return "BossHit";
    }
    return "Animation";
}

struct StickmanFrames {
    std::vector<MeshAnimation> body;
    std::vector<MeshAnimation> bow;
};

const StickmanFrames& Frames() {
    static const StickmanFrames frames = [] {
        StickmanFrames out;
        for (const AnimationRecipe& recipe : Recipes()) {
            MeshAnimation body{recipe.name, {}, recipe.speed};
            MeshAnimation bow{recipe.name, {}, recipe.speed};
            for (int f = 0; f < recipe.frames; ++f) {
                const Skeleton skeleton =
                    Solve(recipe.pose(static_cast<float>(f) / static_cast<float>(recipe.frames)));
                MeshBuilder bodyMesh, bowMesh;
                AddBody(bodyMesh, skeleton);
                const float drop = bodyMesh.LowestY();
                bodyMesh.Raise(-drop);
                const std::string suffix =
                    std::string(NameOf(recipe.name)) + "_" + std::to_string(f);
                body.Meshes.push_back(bodyMesh.Build("Stickman_" + suffix));
                if (recipe.bow) {
                    AddBow(bowMesh, skeleton);
                    bowMesh.Raise(-drop);  // set down with the body that holds it
                    bow.Meshes.push_back(bowMesh.Build("Bow_" + suffix));
                }
            }
            out.body.push_back(std::move(body));
            if (recipe.bow) out.bow.push_back(std::move(bow));
        }
        return out;
    }();
    return frames;
}

// ---------------------------------------------------------------------------------------------
// Materials

// Every stickman of a boot shares these. Shared materials can be changed in play (through a
// renderer), so each boot makes its own.
struct StickmanMaterials {
    std::shared_ptr<Material> player =
        Toon::Make("Stickman", Color::FromBytes(52, 132, 255), Color::FromBytes(150, 205, 255),
                   Color::FromBytes(24, 62, 160));
    std::shared_ptr<Material> foe =
        Toon::Make("EnemyStickman", Color::FromBytes(230, 45, 45), Color::FromBytes(255, 140, 120),
                   Color::FromBytes(120, 14, 24));
    std::shared_ptr<Material> bow =
        Toon::Make("Bow", Color::FromBytes(140, 84, 38), Color::FromBytes(196, 140, 84),
                   Color::FromBytes(72, 40, 18));
    // Unlit, blended: the particles carry their own colours.
    std::shared_ptr<Material> particles = [] {
        auto material = std::make_shared<Material>("Stickfolk/Particle", "Particle");
        material->SetRenderQueue(3000);
        return material;
    }();
    // The arrow's shaft, head and fletching, in the order of its sub-meshes.
    std::vector<std::shared_ptr<Material>> arrow{
        Toon::Make("ArrowShaft", Color::FromBytes(168, 112, 60), Color::FromBytes(214, 166, 110),
                   Color::FromBytes(90, 56, 28)),
        Toon::Make("ArrowHead", Color::FromBytes(150, 156, 166), Color::FromBytes(235, 240, 248),
                   Color::FromBytes(70, 74, 84)),
        Toon::Make("ArrowFletching", Color::FromBytes(245, 245, 240), Color::white(),
                   Color::FromBytes(170, 170, 180)),
    };
    std::vector<std::shared_ptr<Material>> enemyArrow{
        arrow[0],
        arrow[1],
        Toon::Make("EnemyArrowFletching", Color::FromBytes(235, 40, 40),
                   Color::FromBytes(255, 130, 120), Color::FromBytes(130, 14, 24)),
    };
};

// This boot's set: stickmen are only built while an engine runs.
const StickmanMaterials& Materials() {
    const StickmanMaterials* live = BootService<StickmanMaterials>::Get();
    assert(live != nullptr && "stickman art is built while no engine runs");
    return *live;
}

const std::shared_ptr<Material>& StickmanMaterial(bool enemy) {
    return enemy ? Materials().foe : Materials().player;
}

// ---------------------------------------------------------------------------------------------
// The arrow

// Sub-meshes: 0 the shaft, 1 the head, 2 the fletching.
const std::shared_ptr<Mesh>& ArrowMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float kTail = -0.6f, kHeadBase = 0.42f, kTip = 0.6f;
        MeshBuilder out;
        const Matrix4x4 alongZ = FrameAlong(Vector3(0.0f, 0.0f, kTail), Math::kForward);
        const float shaft = 0.022f;
        const std::array<ProfilePoint, 4> shaftProfile{{
            {0.0f, 0.0f, {0.0f, -1.0f}},
            {shaft, 0.0f, {1.0f, 0.0f}},
            {shaft, kHeadBase - kTail, {1.0f, 0.0f}},
            {0.0f, kHeadBase - kTail, {0.0f, 1.0f}},
        }};
        AddLathe(out, alongZ, shaftProfile, 6);

        out.UseSubMesh(1);
        const float head = 0.065f, length = kTip - kHeadBase;
        const Vector2 slant = glm::normalize(Vector2(length, head));
        const std::array<ProfilePoint, 3> headProfile{{
            {0.0f, kHeadBase - kTail, {0.0f, -1.0f}},
            {head, kHeadBase - kTail, slant},
            {0.0f, kTip - kTail, slant},
        }};
        // The base ring twice: once facing back for the flat underside, once along the slant.
        const std::array<ProfilePoint, 2> headBase{
            {headProfile[0], {head, kHeadBase - kTail, {0.0f, -1.0f}}}};
        AddLathe(out, alongZ, headBase, 6);
        const std::array<ProfilePoint, 2> headCone{{headProfile[1], headProfile[2]}};
        AddLathe(out, alongZ, headCone, 6);

        out.UseSubMesh(2);
        // Three vanes, each a thin two-sided fin running back from the shaft.
        for (int v = 0; v < 3; ++v) {
            const float angle = Radians(90.0f + 120.0f * static_cast<float>(v));
            const Vector3 out1(std::cos(angle), std::sin(angle), 0.0f);
            const Vector3 normal = glm::cross(out1, Math::kForward);
            const std::array<Vector3, 4> corners{
                Vector3(0.0f, 0.0f, kTail + 0.02f) + out1 * shaft,
                Vector3(0.0f, 0.0f, kTail + 0.24f) + out1 * shaft,
                Vector3(0.0f, 0.0f, kTail + 0.10f) + out1 * 0.085f,
                Vector3(0.0f, 0.0f, kTail - 0.01f) + out1 * 0.085f,
            };
            const std::array<Vector2, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            for (const float face : {1.0f, -1.0f}) {
                std::array<uint32_t, 4> i{};
                for (size_t k = 0; k < 4; ++k)
                    i[k] = out.Vertex(corners[k] + normal * (face * 0.002f), normal * face, uv[k]);
                out.Triangle(i[0], i[1], i[2]);
                out.Triangle(i[0], i[2], i[3]);
            }
        }
        return out.Build("Arrow");
    }();
    return mesh;
}

// ---------------------------------------------------------------------------------------------

GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(parent.layer());
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

ParticleSystem* AddParticles(GameObject& root, const Vector3& localPosition) {
    GameObject* go = Child(root, "Particles");
    go->transform()->SetLocalPosition(localPosition);
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->SetSharedMaterial(Materials().particles);
    ParticleSystem::MainModule& main = particles->main();
    main.loop = false;
    main.playOnAwake = true;
    particles->emission().rateOverTime = 0.0f;
    return particles;
}

}  // namespace

namespace StickmanArt {

void AddStickmanModel(GameObject& root, bool enemy) {
    const StickmanFrames& frames = Frames();

    GameObject* body = Child(root, "Body");
    body->SetActive(false);  // wired before it wakes, wherever the model is built
    auto* filter = body->AddComponent<MeshFilter>(frames.body.front().Meshes.front());
    body->AddComponent<MeshRenderer>(StickmanMaterial(enemy));
    auto* animator = body->AddComponent<StickmanMeshAnimator>();
    animator->_meshFilter = filter;
    animator->_animations = frames.body;
    animator->_bowAnimations = frames.bow;

    GameObject* bow = Child(*body, "Bow");
    animator->_bowMesh = bow->AddComponent<MeshFilter>(frames.bow.front().Meshes.front());
    bow->AddComponent<MeshRenderer>(Materials().bow);

    // Ready to breathe from the first frame; this also puts the bow away.
    animator->SetAnimation(AnimationList::Idle, 0);
    body->SetActive(true);
}

void AddArrowModel(GameObject& root, bool enemy) {
    GameObject* model = Child(root, "Model");
    model->AddComponent<MeshFilter>(ArrowMesh());
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials(enemy ? Materials().enemyArrow : Materials().arrow);
    // Volleys come from afar at the crowd: an enemy's arrow is drawn a little larger to be seen.
    if (enemy) model->transform()->SetLocalScale(Vector3(1.4f));
}

void AddGrowthEffectModel(GameObject& root) {
    // A quick fountain of sparks out of the crowd, bright against any theme.
    ParticleSystem* sparks = AddParticles(root, Vector3(0.0f));
    sparks->transform()->SetLocalRotation(Math::LookRotation(Math::kUp, -Math::kForward));
    ParticleSystem::MainModule& main = sparks->main();
    main.duration = 1.0f;
    main.startLifetime = {0.5f, 0.9f};
    main.startSpeed = {2.5f, 5.0f};
    main.startSize = {0.12f, 0.28f};
    main.startColor = {Color(1.0f, 0.95f, 0.35f), Color(0.75f, 1.0f, 0.95f)};
    main.gravityModifier = 0.35f;                                 // they slow as they rise
    main.simulationSpace = ParticleSystemSimulationSpace::Local;  // rides along with the crowd
    main.maxParticles = 80;
    sparks->emission().bursts = {{0.0f, 26, 1, 0.01f, 1.0f}, {0.12f, 14, 1, 0.01f, 1.0f}};
    ParticleSystem::ShapeModule& shape = sparks->shape();
    shape.shapeType = ParticleSystemShapeType::Cone;
    shape.radius = 0.6f;
    shape.angle = 28.0f;
    sparks->sizeOverLifetime() = {true, 1.0f, 0.0f};
    sparks->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
}

void AddDeathEffectModel(GameObject& root, bool enemy) {
    // A puff at body height that stays where the stickman fell.
    ParticleSystem* puff = AddParticles(root, Vector3(0.0f, 0.8f, 0.0f));
    ParticleSystem::MainModule& main = puff->main();
    main.duration = 0.6f;
    main.startLifetime = {0.35f, 0.6f};
    main.startSpeed = {1.5f, 3.5f};
    main.startSize = {0.18f, 0.35f};
    // The player's is tinted with the crowd colour in play; the enemies' keeps theirs, shaded.
    const Color colour = StickmanMaterial(enemy)->color();
    main.startColor = colour;
    if (enemy)
        main.startColor = {colour, Color::Lerp(colour, Color::black(), 0.25f).WithAlpha(1.0f)};
    main.gravityModifier = 0.6f;
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    main.maxParticles = 40;
    // An enemy group of hundreds dies in a moment: its puffs are a little lighter.
    puff->emission().bursts = {{0.0f, enemy ? 14 : 22, 1, 0.01f, 1.0f}};
    ParticleSystem::ShapeModule& shape = puff->shape();
    shape.shapeType = ParticleSystemShapeType::Sphere;
    shape.radius = 0.35f;
    puff->sizeOverLifetime() = {true, 1.0f, 0.3f};
    puff->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
}

void AddBloodPoolModel(GameObject& root) {
    // One flat disc just above the road that spreads a little and fades out.
    static const std::shared_ptr<Mesh> disc = DiscMesh(0.5f, 16);
    ParticleSystem* pool = AddParticles(root, Vector3(0.0f, 0.03f, 0.0f));
    pool->SetRenderMode(ParticleSystemRenderMode::Mesh);
    pool->SetMesh(disc);
    ParticleSystem::MainModule& main = pool->main();
    main.duration = 2.5f;
    main.startLifetime = 2.5f;
    main.startSpeed = 0.0f;
    main.startSize = {0.9f, 1.3f};
    main.startColor = Color(0.42f, 0.02f, 0.04f);
    main.simulationSpace = ParticleSystemSimulationSpace::World;
    main.maxParticles = 1;
    pool->emission().bursts = {{0.0f, 1, 1, 0.01f, 1.0f}};
    pool->shape().enabled = false;
    pool->sizeOverLifetime() = {true, 0.4f, 1.0f};
    pool->colorOverLifetime() = {true, Color::white(), Color::white().WithAlpha(0.0f)};
}

void AddNumberEffectModel(GameObject& root) {
    // About a unit tall: easy to read from the game camera some ten units away.
    Label::Add(*Child(root, "Text"),
               {.fontSize = 64, .characterSize = 0.15f, .color = Color(1.0f, 0.93f, 0.25f)}, "+1");
}

}  // namespace StickmanArt

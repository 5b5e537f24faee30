/*
 * Builds the spinner, slider and hammer meshes from boxes, cylinders, balls and capsules, and
 * supplies the materials they are drawn with. Each mesh function fills a MeshBuilder, selecting a
 * sub-mesh before adding the shapes that belong to it, and keeps the result in a function-local
 * static, so the first call does the work and later calls return the same object. Sub-mesh numbers
 * are positions in the material lists, so a mesh and its list have to change together. Materials
 * are instead looked up on each call in an object that belongs to the current boot.
 */
#include "game/stage_objects/ObstacleArt.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "platform/core/BootService.h"

namespace {

// DANGER, STRIPE and TRIM index the danger lists, STEEL and DARK the frame list. The numbers
// overlap (DANGER and STEEL are both 0), so one mesh must keep to one group.
constexpr int DANGER = 0;
constexpr int STRIPE = 1;
constexpr int TRIM = 2;
constexpr int STEEL = 0;
constexpr int DARK = 1;
constexpr int ROUND_SIDES = 24;
// About how long each band of colour is; every banded part starts and ends in the danger colour.
constexpr float BAND = 0.45f;

Matrix4x4 At(const Vector3& origin) {
    return glm::translate(Matrix4x4(1.0f), origin);
}

// An odd number of bands over `length`, so that both ends are in the danger colour.
int BandsOver(float length) {
    // A bar arm is 3.7 - 0.45 = 3.25 long, and 3.25 / 0.45 rounds to 7, already odd. The cross
    // arm's 2.75 rounds to 6 and is raised to 7. A length that rounds to 0 still gets one band, so
    // the callers can divide by the result.
    int bands = std::max(1, static_cast<int>(std::lround(length / BAND)));
    if (bands % 2 == 0) ++bands;
    return bands;
}

// A box from x0 to x1 along x (square `cross` across y and z around `centre`), in bands.
void AddBandedBar(MeshBuilder& out, float x0, float x1, const Vector2& cross,
                  const Vector2& centre) {
    const int bands = BandsOver(x1 - x0);
    const float step = (x1 - x0) / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        out.UseSubMesh(i % 2 == 0 ? DANGER : STRIPE);
        const float from = x0 + step * static_cast<float>(i);
        // `cross.x` is the size along y and `cross.y` the size along z. The box is placed by its
        // centre, hence the half step.
        AddBox(out, Matrix4x4(1.0f), {step, cross.x, cross.y},
               {from + step * 0.5f, centre.x, centre.y});
    }
}

// A cylinder along the frame's y from 0 to `length`, in bands.
void AddBandedCylinder(MeshBuilder& out, const Matrix4x4& frame, float radius, float length) {
    const int bands = BandsOver(length);
    const float step = length / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        out.UseSubMesh(i % 2 == 0 ? DANGER : STRIPE);
        // The shift is multiplied on the right, so it runs along the frame's own y and the bands
        // also stack properly in a turned frame, such as the hammer head's.
        AddCylinder(out, frame * At({0.0f, step * static_cast<float>(i), 0.0f}), radius, step,
                    ROUND_SIDES);
    }
}

// A knob at the outer end of a spinner's arm.
void AddArmEnd(MeshBuilder& out, float length, float radius) {
    out.UseSubMesh(DANGER);
    AddBall(out, {length, ObstacleArt::SPINNER_ARM_HEIGHT, 0.0f}, Math::kUp, radius, 10,
            ROUND_SIDES);
}

std::shared_ptr<Mesh> SpinnerArm(float length, const char* name) {
    using namespace ObstacleArt;
    MeshBuilder out;
    AddBandedBar(out, SPINNER_ARM_START, length, Vector2(SPINNER_ARM_THICKNESS),
                 {SPINNER_ARM_HEIGHT, 0.0f});
    // The ball sits on the bar's end, so the arm reaches past `length` by the ball's radius, 0.5 *
    // 0.7 = 0.35: the bar arm ends at 4.05, not 3.7.
    AddArmEnd(out, length, SPINNER_ARM_THICKNESS * 0.7f);
    return out.Build(name);
}

std::shared_ptr<Material> DangerColour() {
    return Toon::Make("ObstacleDanger", Color::FromBytes(240, 66, 34),
                      Color::FromBytes(255, 150, 96), Color::FromBytes(150, 26, 20));
}

// Members are initialised in the order they are declared, so the single colours must stay above
// the lists that copy their pointers.
struct ObstacleMaterials {
    std::shared_ptr<Material> red = DangerColour();
    std::shared_ptr<Material> white = Toon::Make("ObstacleStripe", Color::FromBytes(250, 248, 242),
                                                 Color::white(), Color::FromBytes(190, 184, 190));
    std::shared_ptr<Material> trim =
        Toon::Make("ObstacleTrim", Color::FromBytes(52, 54, 64), Color::FromBytes(96, 100, 114),
                   Color::FromBytes(28, 28, 36));
    // A renderer draws its last sub-mesh again with every material past its sub-meshes, so the
    // lists are as long as the meshes they draw.
    std::vector<std::shared_ptr<Material>> danger{red, white};
    std::vector<std::shared_ptr<Material>> trimmed{red, white, trim};
    std::vector<std::shared_ptr<Material>> frame{
        Toon::Make("ObstacleSteel", Color::FromBytes(196, 204, 214),
                   Color::FromBytes(236, 242, 248), Color::FromBytes(112, 120, 136)),
        Toon::Make("ObstacleDark", Color::FromBytes(62, 66, 78), Color::FromBytes(104, 110, 124),
                   Color::FromBytes(32, 34, 42)),
    };
    std::shared_ptr<Material> dust = [] {
        auto material = std::make_shared<Material>("Stickfolk/Particle", "ObstacleDust");
        material->SetRenderQueue(Material::kTransparentQueue);
        return material;
    }();
};

// Needs a running engine. The accessors below return references into this object, so a caller that
// keeps a material beyond the boot has to copy the shared_ptr.
const ObstacleMaterials& Materials() {
    const ObstacleMaterials* live = BootService<ObstacleMaterials>::Get();
    assert(live != nullptr && "obstacle art is built while no engine runs");
    return *live;
}

}  // namespace

namespace ObstacleArt {

const std::vector<std::shared_ptr<Material>>& DangerMaterials() {
    return Materials().danger;
}

const std::vector<std::shared_ptr<Material>>& TrimmedDangerMaterials() {
    return Materials().trimmed;
}

const std::vector<std::shared_ptr<Material>>& FrameMaterials() {
    return Materials().frame;
}

const std::shared_ptr<Material>& DustMaterial() {
    return Materials().dust;
}

const std::shared_ptr<Mesh>& SpinnerPostMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        out.UseSubMesh(STEEL);
        AddCylinder(out, Matrix4x4(1.0f), SPINNER_POST_RADIUS, SPINNER_POST_HEIGHT, ROUND_SIDES);
        out.UseSubMesh(DARK);
        // The foot overlaps the post's lowest 0.1 and is wider than it, so it shows as a disc
        // around the post.
        AddCylinder(out, Matrix4x4(1.0f), 0.8f, 0.1f, ROUND_SIDES);
        return out.Build("SpinnerPost");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& SpinnerHubMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        // The hub starts 0.12 below the arms' underside: 0.95 - 0.25 - 0.12 = 0.58, and runs up to
        // the post's top at 1.3. Its radius is larger than SPINNER_ARM_START, which hides the
        // arms' inner ends inside it.
        const float bottom = SPINNER_ARM_HEIGHT - SPINNER_ARM_THICKNESS * 0.5f - 0.12f;
        AddBandedCylinder(out, At({0.0f, bottom, 0.0f}), 0.58f, SPINNER_POST_HEIGHT - bottom);
        out.UseSubMesh(DANGER);
        AddBall(out, {0.0f, SPINNER_POST_HEIGHT, 0.0f}, Math::kUp, 0.3f, 8, ROUND_SIDES);
        return out.Build("SpinnerHub");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& BarArmMesh() {
    static const std::shared_ptr<Mesh> mesh = SpinnerArm(BAR_ARM_LENGTH, "SpinnerBarArm");
    return mesh;
}

const std::shared_ptr<Mesh>& CrossArmMesh() {
    static const std::shared_ptr<Mesh> mesh = SpinnerArm(CROSS_ARM_LENGTH, "SpinnerCrossArm");
    return mesh;
}

const std::shared_ptr<Mesh>& MaceArmMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        const float thin = SPINNER_ARM_THICKNESS * 0.75f;
        AddBandedBar(out, SPINNER_ARM_START, MACE_ARM_LENGTH, Vector2(thin),
                     {SPINNER_ARM_HEIGHT, 0.0f});
        // Setting the centre 0.8 of a radius past the bar's end, at 2.6 + 0.48 = 3.08, lets the
        // ball swallow the last 0.12 of the bar and leaves no gap between them.
        const Vector3 ball(MACE_ARM_LENGTH + MACE_BALL_RADIUS * 0.8f, SPINNER_ARM_HEIGHT, 0.0f);
        out.UseSubMesh(DANGER);
        AddBall(out, ball, Math::kUp, MACE_BALL_RADIUS, 10, ROUND_SIDES);
        // White spikes all round: up, down, and six about the equator.
        std::vector<Vector3> spikes{Math::kUp, -Math::kUp};
        // Six steps of 60 degrees. The spike for i = 3 points back along the arm and lies within
        // the bar.
        for (int i = 0; i < 6; ++i) {
            const float angle = Math::kPi * static_cast<float>(i) / 3.0f;
            spikes.emplace_back(std::cos(angle), 0.0f, std::sin(angle));
        }
        out.UseSubMesh(STRIPE);
        // Each spike is rooted 0.48 from the centre, inside the ball of radius 0.6, and its tip is
        // at 0.93. With the ball's centre 0.95 above the road, the lower tip comes within 0.02 of
        // it, so a longer spike or a lower arm would cut into the road.
        for (const Vector3& d : spikes)
            AddCapsule(out, ball + d * (MACE_BALL_RADIUS * 0.8f),
                       ball + d * (MACE_BALL_RADIUS * 1.55f), 0.16f, 0.02f, 10);
        return out.Build("SpinnerMaceArm");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& SliderBlockMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        const float half = SLIDER_WIDTH * 0.5f;
        AddBandedBar(out, -half, half, {SLIDER_HEIGHT, SLIDER_DEPTH},
                     {SLIDER_LIFT + SLIDER_HEIGHT * 0.5f, 0.0f});
        // A dark cap along the top edge and a skirt at the foot frame the bands.
        out.UseSubMesh(TRIM);
        // Both strips are 0.12 high and centred 0.06 inside the block's edges, so they stay within
        // its height. The extra 0.08 in width and depth makes them stand 0.04 proud on each side.
        for (const float y : {SLIDER_LIFT + 0.06f, SLIDER_LIFT + SLIDER_HEIGHT - 0.06f})
            AddBox(out, Matrix4x4(1.0f), {SLIDER_WIDTH + 0.08f, 0.12f, SLIDER_DEPTH + 0.08f},
                   {0.0f, y, 0.0f});
        // Dark spikes on the faces the crowd runs at.
        out.UseSubMesh(TRIM);
        for (const float side : {-1.0f, 1.0f}) {
            const float face = side * SLIDER_DEPTH * 0.5f;
            for (const float y : {0.6f, 1.35f}) {
                for (const float x : {-0.9f, -0.3f, 0.3f, 0.9f}) {
                    // The root is sunk 0.05 into the face so that the spike's round base leaves no
                    // gap. The tip is 0.45 from the root, so it stands 0.40 out from the face.
                    const Vector3 root(x, SLIDER_LIFT + y, face - side * 0.05f);
                    AddCapsule(out, root, root + Vector3(0.0f, 0.0f, side * 0.45f), 0.15f, 0.015f,
                               10);
                }
            }
        }
        return out.Build("SliderBlock");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& SlideRailMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        out.UseSubMesh(DARK);
        // The slab runs from y = -0.01 to 0.02: its underside is below the road's surface, and its
        // top stays 0.02 under the slider's underside at SLIDER_LIFT. At one unit long, its x
        // scale is its length.
        AddBox(out, Matrix4x4(1.0f), {1.0f, 0.03f, SLIDER_DEPTH + 0.3f}, {0.0f, 0.005f, 0.0f});
        return out.Build("SlideRail");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& HammerPostMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        out.UseSubMesh(STEEL);
        AddCylinder(out, Matrix4x4(1.0f), 0.3f, HAMMER_PIVOT_HEIGHT, ROUND_SIDES);
        out.UseSubMesh(DARK);
        AddCylinder(out, Matrix4x4(1.0f), 0.62f, 0.1f, ROUND_SIDES);
        // The housing is centred on the pivot, so it hides the post's top and the arm's lower end.
        AddBox(out, Matrix4x4(1.0f), {0.62f, 0.62f, 0.9f}, {0.0f, HAMMER_PIVOT_HEIGHT, 0.0f});
        return out.Build("HammerPost");
    }();
    return mesh;
}

// The bar stops at 3.6 - 0.425 = 3.175, short of the head's axis but already inside the head,
// whose near side is at 3.6 - 0.85 = 2.75.
const std::shared_ptr<Mesh>& HammerArmMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        // Built along x, then stood up along +y.
        AddBandedBar(out, 0.0f, HAMMER_ARM_LENGTH - HAMMER_HEAD_RADIUS * 0.5f,
                     Vector2(HAMMER_ARM_THICKNESS), {0.0f, 0.0f});
        // The bar helper can only build along x, so the finished bar is copied into a second
        // builder through a quarter turn.
        MeshBuilder upright;
        upright.Append(out, glm::mat4_cast(Math::AngleAxis(90.0f, Math::kForward)));
        return upright.Build("HammerArm");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& HammerHeadMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder out;
        const float half = HAMMER_HEAD_LENGTH * 0.5f;
        // A cylinder grows from its frame's origin along the frame's y, so the frame starts at the
        // left end and points right to centre the head on its own origin.
        AddBandedCylinder(out, FrameAlong({-half, 0.0f, 0.0f}, Math::kRight), HAMMER_HEAD_RADIUS,
                          HAMMER_HEAD_LENGTH);
        // A white ring on each striking face, standing just proud of it.
        for (const float end : {-1.0f, 1.0f}) {
            // The frame points outwards at either end, so both discs rise away from the head. The
            // red one is narrower and 0.01 higher than the white one, which leaves the white
            // showing as a ring. With the arm level, the lower face is 1.15 - 1.1 = 0.05 above the
            // road, and the 0.03 disc still clears it.
            const Matrix4x4 face = FrameAlong({end * half, 0.0f, 0.0f}, Vector3(end, 0.0f, 0.0f));
            out.UseSubMesh(STRIPE);
            AddCylinder(out, face, HAMMER_HEAD_RADIUS * 0.62f, 0.02f, ROUND_SIDES);
            out.UseSubMesh(DANGER);
            AddCylinder(out, face, HAMMER_HEAD_RADIUS * 0.42f, 0.03f, ROUND_SIDES);
        }
        return out.Build("HammerHead");
    }();
    return mesh;
}

}  // namespace ObstacleArt

#include "game/stage_objects/PadArt.h"

#include <array>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/art/MeshBuilder.h"
#include "game/art/Toon.h"
#include "platform/core/BootService.h"
#include "platform/core/Transform.h"

namespace {

const Matrix4x4 kNoFrame(1.0f);

// ---------------------------------------------------------------------------------------------
// Materials

// For faces that look up at the sun: the toon highlight would wash a colour out to a pastel, so
// it stays close to the colour itself.
std::shared_ptr<Material> Painted(const char* name, Color main) {
    return Toon::Make(name, main, Color::Lerp(main, Color::white(), 0.12f),
                      (main * 0.6f).WithAlpha(1.0f));
}

struct PadMaterials {
    // Jump pad: a dark base, steel springs, a green board and the white arrow on it.
    std::shared_ptr<Material> padBase = Toon::Make("JumpPadBase", Color::FromBytes(40, 44, 60));
    std::shared_ptr<Material> spring = Toon::Make("JumpPadSpring", Color::FromBytes(205, 212, 226));
    std::shared_ptr<Material> padBoard = Painted("JumpPadBoard", Color::FromBytes(30, 186, 76));
    std::shared_ptr<Material> padArrow =
        Toon::Make("JumpPadArrow", Color::FromBytes(255, 255, 250));
    // Ranger pad: a violet strip no other object wears, pale borders and bow marks.
    std::shared_ptr<Material> strip = Painted("RangerStrip", Color::FromBytes(98, 48, 200));
    std::shared_ptr<Material> stripPaint =
        Toon::Make("RangerStripPaint", Color::FromBytes(238, 228, 255));
    // Crates: pale planks held by darker posts.
    std::shared_ptr<Material> plank = Toon::Make("CratePlank", Color::FromBytes(214, 160, 92));
    std::shared_ptr<Material> post = Toon::Make("CratePost", Color::FromBytes(128, 78, 38));
};

const PadMaterials& Materials() {
    const PadMaterials* live = BootService<PadMaterials>::Get();
    assert(live != nullptr && "pad art is built while no engine runs");
    return *live;
}

using Toon::Dress;

// ---------------------------------------------------------------------------------------------
// Paint: flat shapes facing up at height `y`, given as (x, z).

void AddFlat(MeshBuilder& out, std::initializer_list<Vector2> corners, float y) {
    std::vector<uint32_t> v;
    for (const Vector2& c : corners)
        v.push_back(out.Vertex({c.x, y, c.y}, Math::kUp, c));
    for (size_t i = 1; i + 1 < v.size(); ++i)
        out.Triangle(v[0], v[i], v[i + 1]);
}

// A painted line from `a` to `b`, `width` wide.
void AddLine(MeshBuilder& out, Vector2 a, Vector2 b, float width, float y) {
    const Vector2 along = glm::normalize(b - a);
    const Vector2 side = Vector2(-along.y, along.x) * (width * 0.5f);
    AddFlat(out, {a - side, b - side, b + side, a + side}, y);
}

// A painted arc around `centre`, angles in degrees from +z towards +x.
void AddArc(MeshBuilder& out, Vector2 centre, float radius, float width, float from, float to,
            int steps, float y) {
    const auto at = [&](float degrees, float r) {
        const float a = glm::radians(degrees);
        return centre + Vector2(std::sin(a), std::cos(a)) * r;
    };
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        const float inner = radius - width * 0.5f, outer = radius + width * 0.5f;
        AddFlat(out, {at(a0, inner), at(a0, outer), at(a1, outer), at(a1, inner)}, y);
    }
}

// ---------------------------------------------------------------------------------------------
// Meshes

// Sub-meshes: 0 the base, 1 the springs, 2 the board, 3 the arrow.
const std::shared_ptr<Mesh>& JumpPadMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float kBaseTop = 0.1f, kBoardBottom = 0.52f;
        constexpr float kTop = PadArt::JUMP_PAD_HEIGHT;
        const float width = PadArt::JUMP_PAD_WIDTH - 0.2f;
        const float depth = PadArt::JUMP_PAD_DEPTH - 0.1f;
        MeshBuilder out;
        AddBox(out, kNoFrame, {width, kBaseTop, depth}, {0.0f, kBaseTop * 0.5f, 0.0f});

        // Zigzag springs under the board's near and far edges, seen edge-on from behind.
        out.UseSubMesh(1);
        for (const float x : {-0.7f, 0.0f, 0.7f}) {
            for (const float z : {-1.22f, 1.22f}) {
                std::vector<Vector3> points;
                constexpr int kBends = 6;
                for (int k = 0; k <= kBends; ++k) {
                    const float t = static_cast<float>(k) / kBends;
                    const float swing = (k == 0 || k == kBends) ? 0.0f : (k % 2 ? 0.18f : -0.18f);
                    points.emplace_back(x + swing, kBaseTop + (kBoardBottom - kBaseTop) * t, z);
                }
                const std::vector<float> radii(points.size(), 0.05f);
                AddSweep(out, points, radii, Math::kForward, 8);
            }
        }

        out.UseSubMesh(2);
        AddBox(out, kNoFrame, {width - 0.05f, kTop - kBoardBottom, depth - 0.1f},
               {0.0f, (kTop + kBoardBottom) * 0.5f, 0.0f});

        // A big arrow pointing down the road, nearly as wide as the board.
        out.UseSubMesh(3);
        const float paint = kTop + 0.006f;
        AddFlat(out, {{-0.98f, 0.05f}, {0.98f, 0.05f}, {0.0f, 1.3f}}, paint);
        AddFlat(out, {{-0.4f, -1.25f}, {0.4f, -1.25f}, {0.4f, 0.06f}, {-0.4f, 0.06f}}, paint);
        return out.Build("JumpPad");
    }();
    return mesh;
}

// Sub-meshes: 0 the strip, 1 its borders.
const std::shared_ptr<Mesh>& StripMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float kWidth = 9.4f, kThickness = 0.03f, kBorder = 0.3f;
        MeshBuilder out;
        AddBox(out, kNoFrame, {kWidth, kThickness, 1.0f}, {0.0f, kThickness * 0.5f, 0.5f});
        out.UseSubMesh(1);
        for (const float side : {-1.0f, 1.0f}) {
            AddBox(out, kNoFrame, {kBorder, 0.012f, 1.0f},
                   {side * (kWidth * 0.5f - kBorder), kThickness + 0.006f, 0.5f});
        }
        return out.Build("RangerStrip");
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& BowMarkMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float y = 0.04f;
        MeshBuilder out;
        // The bow, bent forward, its string drawn back to the arrow's nock.
        const Vector2 centre(0.0f, -1.0f);
        constexpr float kRadius = 2.0f, kSpan = 62.0f;
        AddArc(out, centre, kRadius, 0.42f, -kSpan, kSpan, 12, y);
        const float a = glm::radians(kSpan);
        const Vector2 tipLeft = centre + Vector2(-std::sin(a), std::cos(a)) * kRadius;
        const Vector2 tipRight = centre + Vector2(std::sin(a), std::cos(a)) * kRadius;
        const Vector2 nock(0.0f, -0.85f);
        AddLine(out, tipLeft, nock, 0.13f, y);
        AddLine(out, tipRight, nock, 0.13f, y);
        // The arrow: shaft, head and fletching.
        AddLine(out, {0.0f, -1.0f}, {0.0f, 1.75f}, 0.26f, y + 0.002f);
        AddFlat(out, {{-0.45f, 1.6f}, {0.45f, 1.6f}, {0.0f, 2.45f}}, y + 0.002f);
        AddFlat(out, {{-0.05f, -0.95f}, {-0.4f, -1.35f}, {-0.4f, -0.85f}, {-0.05f, -0.45f}},
                y + 0.002f);
        AddFlat(out, {{0.05f, -0.95f}, {0.05f, -0.45f}, {0.4f, -0.85f}, {0.4f, -1.35f}},
                y + 0.002f);
        return out.Build("BowMark");
    }();
    return mesh;
}

// A plain box of `size` around its object's origin, one mesh per size.
std::shared_ptr<Mesh> PieceMesh(const Vector3& size) {
    static std::vector<std::pair<Vector3, std::shared_ptr<Mesh>>> built;
    for (const auto& [known, mesh] : built) {
        if (known == size) return mesh;
    }
    MeshBuilder out;
    AddBox(out, kNoFrame, size);
    built.emplace_back(size, out.Build("CratePiece"));
    return built.back().second;
}

void AddPiece(GameObject& model, const char* name, const Vector3& size, const Vector3& at,
              bool isPost, float turn = 0.0f) {
    GameObject* piece = GameObject::Create(name);
    piece->transform()->SetParent(model.transform(), false);
    piece->transform()->SetLocalPosition(at);
    piece->transform()->SetLocalRotation(Math::Euler(0.0f, 0.0f, turn));
    const PadMaterials& m = Materials();
    Dress(*piece, PieceMesh(size), {isPost ? m.post : m.plank});
}

}  // namespace

namespace PadArt {

void DressJumpPad(GameObject& pad) {
    const PadMaterials& m = Materials();
    Dress(pad, JumpPadMesh(), {m.padBase, m.spring, m.padBoard, m.padArrow});
}

void DressRangerStrip(GameObject& strip) {
    const PadMaterials& m = Materials();
    Dress(strip, StripMesh(), {m.strip, m.stripPaint});
}

void DressBowMark(GameObject& mark) {
    Dress(mark, BowMarkMesh(), {Materials().stripPaint});
}

void AddCratePieces(GameObject& model) {
    const Vector3 s = CRATE_SIZE;
    constexpr float kPost = 0.3f, kPlank = 0.12f, kGap = 0.06f;
    constexpr int kRows = 3;
    const float rowHeight = (s.y - 0.2f) / kRows;
    const float halfW = s.x * 0.5f, halfD = s.z * 0.5f;

    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            AddPiece(model, "Post", {kPost, s.y, kPost},
                     {x * (halfW - kPost * 0.5f), s.y * 0.5f, z * (halfD - kPost * 0.5f)}, true);
        }
    }
    for (int row = 0; row < kRows; ++row) {
        const float y = 0.1f + (static_cast<float>(row) + 0.5f) * rowHeight;
        for (const float z : {-1.0f, 1.0f}) {
            AddPiece(model, "FacePlank", {s.x - 2.0f * kPost, rowHeight - kGap, kPlank},
                     {0.0f, y, z * (halfD - kPlank * 0.5f)}, false);
        }
        for (const float x : {-1.0f, 1.0f}) {
            AddPiece(model, "SidePlank", {kPlank, rowHeight - kGap, s.z - 2.0f * kPost},
                     {x * (halfW - kPlank * 0.5f), y, 0.0f}, false);
        }
    }
    const float topDepth = (s.z - 0.08f) / kRows;
    for (int i = 0; i < kRows; ++i) {
        AddPiece(
            model, "TopPlank", {s.x - 0.04f, kPlank, topDepth - 0.04f},
            {0.0f, s.y - kPlank * 0.5f, -halfD + 0.04f + (static_cast<float>(i) + 0.5f) * topDepth},
            false);
    }
    // A diagonal brace across the face the crowd runs at.
    const float braceW = s.x - 2.0f * kPost, braceH = s.y - 0.3f;
    AddPiece(model, "Brace", {std::sqrt(braceW * braceW + braceH * braceH), 0.32f, 0.1f},
             {0.0f, s.y * 0.5f, -halfD - 0.05f}, true, glm::degrees(std::atan2(braceH, braceW)));
}

void AddCrateSign(GameObject& label) {
    // The board just behind the text, the posts down to the crate's top.
    AddPiece(label, "SignBoard", SIGN_SIZE, {0.0f, 0.0f, SIGN_SIZE.z * 0.5f + 0.02f}, true);
    const float postLength = SIGN_LIFT - SIGN_SIZE.y * 0.5f + 0.1f;
    for (const float x : {-1.0f, 1.0f}) {
        AddPiece(label, "SignPost", {0.16f, postLength, 0.16f},
                 {x * SIGN_SIZE.x * 0.3f, -SIGN_LIFT + postLength * 0.5f, SIGN_SIZE.z * 0.5f},
                 true);
    }
}

}  // namespace PadArt

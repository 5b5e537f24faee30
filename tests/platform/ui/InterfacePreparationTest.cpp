// The interface's part of a frame as the window backend gets it, prepared headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/WorldPreparer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfacePreparer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/UiTestHelpers.h"
#include "tests/platform/render/FakeFont.h"

namespace {

// The area the triangles of a vertex list cover.
float Area(std::span<const QuadVertex> v) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                         (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
                0.5f;
    }
    return area;
}

// One canvas over a 200 x 100 screen, a graphic over (20, 10) .. (120, 60) in it.
class InterfacePreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(200, 100);
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        canvas = go->AddComponent<Canvas>();
    }
    std::span<const QuadVertex> Prepare(const GlyphSource* font = nullptr) {
        world.Prepare(frame, font);
        ui.Prepare(frame, font);
        return std::span<const QuadVertex>(frame.quads).subspan(frame.interfaceFirstVertex);
    }

    EngineHarness h;
    Canvas* canvas = nullptr;
    WorldPreparer world;
    InterfacePreparer ui;
    FrameDescription frame;
};

TEST_F(InterfacePreparationTest, FilledImagesDrawThePartTheirFillShows) {
    struct Case {
        const char* what;
        Image::Type type;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        size_t vertices;
        float x0, x1, y0, y1;  // what the vertices cover
        float area;
    };
    using F = Image::FillMethod;
    const Case cases[] = {
        {"simple", Image::Type::Simple, F::Horizontal, 0, true, 0.25f, 6, 20, 120, 10, 60, 5000},
        {"full", Image::Type::Filled, F::Radial360, 0, true, 1.0f, 6, 20, 120, 10, 60, 5000},
        {"from the left", Image::Type::Filled, F::Horizontal, 0, true, 0.25f, 6, 20, 45, 10, 60,
         1250},
        {"from the right", Image::Type::Filled, F::Horizontal, 1, true, 0.25f, 6, 95, 120, 10, 60,
         1250},
        {"from the top", Image::Type::Filled, F::Vertical, 1, true, 0.5f, 6, 20, 120, 35, 60, 2500},
        {"empty", Image::Type::Filled, F::Horizontal, 0, true, 0.0f, 0, 0, 0, 0, 0, 0},
        // From the bottom's middle half a turn: clockwise through the left, else the right.
        {"radial clockwise", Image::Type::Filled, F::Radial360, 0, true, 0.5f, 30 * 3, 20, 70, 10,
         60, 2500},
        {"radial anticlockwise", Image::Type::Filled, F::Radial360, 0, false, 0.5f, 30 * 3, 70, 120,
         10, 60, 2500},
        // From the bottom edge's middle, a quarter of the half turn: up to the left edge's
        // middle, as the fill runs over the rectangle stretched from a unit square.
        {"half radial", Image::Type::Filled, F::Radial180, 0, true, 0.25f, 8 * 3, 20, 70, 10, 35,
         625},
        // From the bottom-left corner, half the quarter turn up from the bottom edge: the
        // triangle under the diagonal.
        {"quarter radial", Image::Type::Filled, F::Radial90, 0, false, 0.5f, 8 * 3, 20, 120, 10, 60,
         2500},
    };
    Image* image = MakeImage(canvas->transform(), "Bar", {20, 10, 100, 50});
    image->SetSprite("UI/Panel");
    image->SetColor(Color(1.0f, 0.0f, 0.0f, 0.5f));
    const SpriteRegion panel = ProceduralTextures::Sprite("UI/Panel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const auto v = Prepare();
        ASSERT_EQ(v.size(), c.vertices);
        // The fan's chords cut the rectangle's corners a little.
        EXPECT_NEAR(Area(v), c.area, c.area * 0.01f);
        if (v.empty()) continue;
        const Extent e = Extent::Of(v);
        EXPECT_NEAR(e.x0, c.x0, 1e-3f);
        EXPECT_NEAR(e.x1, c.x1, 1e-3f);
        EXPECT_NEAR(e.y0, c.y0, 1e-3f);
        EXPECT_NEAR(e.y1, c.y1, 1e-3f);
        for (const QuadVertex& p : v) {
            // The sprite's region stretched over the rectangle, sampled where each vertex is.
            EXPECT_NEAR(p.u, panel.u0 + (panel.u1 - panel.u0) * (p.x - 20.0f) / 100.0f, 1e-5f);
            EXPECT_NEAR(p.v, panel.v0 + (panel.v1 - panel.v0) * (p.y - 10.0f) / 50.0f, 1e-5f);
            EXPECT_EQ(p.a, 0.5f);
            EXPECT_EQ(p.mode, static_cast<float>(QuadMode::Sprite));
        }
    }
    EXPECT_EQ(frame.interfaceSize, Vector2(200.0f, 100.0f));
}

// "AB" of the fake font at its baked size: glyphs 18 x 16 pixels in a 20 x 20 block, inside the
// 100 x 50 rectangle.
TEST_F(InterfacePreparationTest, TextSitsInItsRectangleByItsAlignment) {
    struct Case {
        TextAnchor alignment;
        float x0, y1;  // the first glyph's left and top
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 20.0f, 60.0f},
        {TextAnchor::MiddleCenter, 60.0f, 45.0f},
        {TextAnchor::LowerRight, 100.0f, 30.0f},
    };
    GameObject* go = GameObject::Create("Label");
    go->transform()->SetParent(canvas->transform(), false);
    auto* text = go->AddComponent<Text>();
    RectTransform* rt = text->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({20, 10});
    text->SetText("AB");
    text->SetFontSize(20);
    const FakeFont font;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text->SetAlignment(c.alignment);
        const auto v = Prepare(&font);
        ASSERT_EQ(v.size(), 12u);
        const Extent e = Extent::Of(v);
        EXPECT_NEAR(e.x0, c.x0, 1e-4f);
        EXPECT_NEAR(e.x1, c.x0 + 18.0f, 1e-4f);
        EXPECT_NEAR(e.y1, c.y1, 1e-4f);
        EXPECT_NEAR(e.y0, c.y1 - 16.0f, 1e-4f);
        EXPECT_EQ(v[0].mode, static_cast<float>(QuadMode::Glyph));
    }
    // Twice the size: twice as large, from the same corner.
    text->SetAlignment(TextAnchor::UpperLeft);
    text->SetFontSize(40);
    const Extent big = Extent::Of(Prepare(&font));
    EXPECT_NEAR(big.x1 - big.x0, 36.0f, 1e-4f);
    EXPECT_NEAR(big.y1, 60.0f, 1e-4f);
    EXPECT_TRUE(Prepare(nullptr).empty()) << "no font, no text";
    // A clear colour draws nothing.
    text->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Prepare(&font).empty());
}

// The built-in panel: 64 pixels with a border of 17 all round.
TEST_F(InterfacePreparationTest, SlicedImagesKeepTheirCornersAndShrinkThemTogetherWhenSmall) {
    struct Case {
        const char* what;
        float canvasScale;
        Vector2 size;      // canvas units, from (20, 10)
        float multiplier;  // pixels per unit
        size_t quads;
        std::vector<float> xs, ys;  // the cuts on the screen
    };
    const Case cases[] = {
        {"border pixels as canvas units",
         1.0f,
         {100, 50},
         1.0f,
         9,
         {20, 37, 103, 120},
         {10, 27, 43, 60}},
        {"a higher multiplier, smaller corners",
         1.0f,
         {100, 50},
         1.7f,
         9,
         {20, 30, 110, 120},
         {10, 20, 50, 60}},
        {"the canvas scale scales the corners",
         2.0f,
         {60, 40},
         1.0f,
         9,
         {40, 74, 126, 160},
         {20, 54, 66, 100}},
        // 34 units of corners in 30: both axes shrink by 30 / 34, the middle row goes.
        {"shorter than two corners", 1.0f, {60, 30}, 1.0f, 6, {20, 35, 65, 80}, {10, 25, 40}},
        // Here the width sets the factor for both: corners of 10, the middle column goes.
        {"smaller than two corners both ways",
         1.0f,
         {20, 30},
         1.0f,
         6,
         {20, 30, 40},
         {10, 20, 30, 40}},
    };
    Image* image = MakeImage(canvas->transform(), "Panel", {20, 10, 100, 50});
    image->SetSprite("UI/Panel");
    image->SetType(Image::Type::Sliced);
    const SpriteInfo& panel = ProceduralTextures::FindSprite("UI/Panel");
    const float du = (panel.region.u1 - panel.region.u0) / 64.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->SetScaleFactor(c.canvasScale);
        image->rectTransform()->SetSizeDelta(c.size);
        image->SetPixelsPerUnitMultiplier(c.multiplier);
        const auto v = Prepare();
        ASSERT_EQ(v.size(), c.quads * 6);
        std::set<float> xs, ys, us;
        for (const QuadVertex& p : v) {
            xs.insert(std::round(p.x * 100.0f) / 100.0f);
            ys.insert(std::round(p.y * 100.0f) / 100.0f);
            us.insert(p.u);
        }
        // The cuts, rounded to a hundredth of a pixel.
        auto near = [](const std::set<float>& got, const std::vector<float>& want) {
            if (got.size() != want.size()) return false;
            return std::equal(got.begin(), got.end(), want.begin(),
                              [](float a, float b) { return std::abs(a - b) < 0.02f; });
        };
        EXPECT_TRUE(near(xs, c.xs));
        EXPECT_TRUE(near(ys, c.ys));
        EXPECT_NEAR(Area(v), (c.xs.back() - c.xs.front()) * (c.ys.back() - c.ys.front()), 0.5f);
        // The corners sample the sprite's border whatever size they are drawn at.
        if (c.quads == 9) {
            ASSERT_EQ(us.size(), 4u);
            EXPECT_NEAR(*std::next(us.begin()), panel.region.u0 + 17.0f * du, 1e-6f);
            EXPECT_NEAR(*std::prev(us.end(), 2), panel.region.u1 - 17.0f * du, 1e-6f);
        }
    }
    // A sprite without a border slices into one quad, as a simple image would.
    canvas->SetScaleFactor(1.0f);
    image->SetSprite("UI/Circle");
    EXPECT_EQ(Prepare().size(), 6u);
}

// "AB" of the fake font at its baked size, top-left in the rectangle: glyphs at x 20 and 30, from
// y 44 to 60.
TEST_F(InterfacePreparationTest, OutlineAndShadowAreTheGlyphsAgainUnderThemAtTheirOffsets) {
    GameObject* go = GameObject::Create("Label");
    go->transform()->SetParent(canvas->transform(), false);
    auto* text = go->AddComponent<Text>();
    RectTransform* rt = text->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({20, 10});
    text->SetText("AB");
    text->SetFontSize(20);
    text->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    const FakeFont font;
    constexpr size_t kGlyph = 12;  // two glyphs' vertices
    constexpr size_t kAround = 12;
    struct Case {
        const char* what;
        float canvasScale;
        float outline;
        Vector2 shadow;
        size_t shadowCopies, outlineCopies;
    };
    const Case cases[] = {
        {"outlined and shadowed", 1.0f, 2.0f, {3.0f, -4.0f}, kAround, kAround},
        {"in canvas units", 2.0f, 2.0f, {3.0f, -4.0f}, kAround, kAround},
        {"shadow only: one copy", 1.0f, 0.0f, {3.0f, -4.0f}, 1, 0},
        {"outline only", 1.0f, 2.0f, {0.0f, 0.0f}, 0, kAround},
    };
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 0.6f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->SetScaleFactor(c.canvasScale);
        text->SetOutline(red, c.outline);
        text->SetShadow(blue, c.shadow);
        const auto v = Prepare(&font);
        ASSERT_EQ(v.size(), kGlyph * (c.shadowCopies + c.outlineCopies + 1));
        for (const QuadVertex& p : v)
            ASSERT_EQ(p.mode, static_cast<float>(QuadMode::Glyph));
        // The glyphs themselves come last, on top, where they would be without either.
        const auto glyphs = v.last(kGlyph);
        const float k = c.canvasScale;
        EXPECT_NEAR(glyphs[0].x, 20.0f * k, 1e-4f);
        EXPECT_NEAR(Extent::Of(glyphs).y1, 60.0f * k, 1e-4f);
        EXPECT_EQ(glyphs[0].a, 0.5f);
        // Each copy is the glyphs moved: the outline's by its width all round, the shadow's by its
        // offset (and the outline's width round that).
        auto offset = [&](size_t copy) {
            return Vector2(v[copy * kGlyph].x - glyphs[0].x, v[copy * kGlyph].y - glyphs[0].y);
        };
        Vector2 sum(0.0f);
        for (size_t i = 0; i < c.outlineCopies; ++i) {
            const size_t copy = c.shadowCopies + i;
            EXPECT_NEAR(glm::length(offset(copy)), c.outline * k, 1e-3f);
            sum += offset(copy);
            EXPECT_EQ(v[copy * kGlyph].r, 1.0f);
            EXPECT_EQ(v[copy * kGlyph].a, 0.5f) << "the outline's alpha times the text's";
        }
        EXPECT_NEAR(glm::length(sum), 0.0f, 1e-3f) << "evenly all round";
        for (size_t i = 0; i < c.shadowCopies; ++i) {
            const Vector2 d = offset(i) - c.shadow * k;
            EXPECT_NEAR(glm::length(d), c.outline * k, 1e-3f);
            EXPECT_EQ(v[i * kGlyph].b, 1.0f);
        }
        if (c.shadowCopies == 1) {
            EXPECT_NEAR(v[0].a, 0.3f, 1e-6f) << "one copy: the shadow's alpha times the text's";
        } else if (c.shadowCopies > 1) {
            // Overlapping copies: each lighter, four of them making the shadow's alpha.
            EXPECT_NEAR(1.0f - std::pow(1.0f - v[0].a, 4.0f), 0.3f, 1e-5f);
        }
    }
    // A clear outline or shadow draws no copies.
    canvas->SetScaleFactor(1.0f);
    text->SetOutline(Color(1, 0, 0, 0), 2.0f);
    text->SetShadow(Color(0, 0, 1, 0), {3.0f, -4.0f});
    EXPECT_EQ(Prepare(&font).size(), kGlyph);
}

}  // namespace

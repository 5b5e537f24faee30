// The interface's part of a frame as the window backend gets it, prepared headless.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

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

}  // namespace

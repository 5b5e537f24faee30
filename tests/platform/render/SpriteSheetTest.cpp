// Sprites painted in code: the shapes they are painted from, and the sheet that packs them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/SpriteSheet.h"

namespace {

// A painter filling the whole sprite with one colour.
SpritePainter Solid(Color color) {
    // A hugely negative distance puts each pixel far inside the shape, so no edge softening shows.
    // The colour is captured by value because the painter can run after this function has
    // returned.
    return [color](SpriteCanvas& c) { c.Fill([](Vector2) { return -1e9f; }, color); };
}

// The sprite's pixel rectangle in the atlas.
struct Pixels {
    // x1 and y1 are exclusive: the width is x1 - x0, and column x1 already lies outside the
    // sprite.
    int x0, y0, x1, y1;
};
Pixels PixelsOf(const SpriteInfo& s, const TextureImage& atlas) {
    // Regions are stored as fractions of the atlas. The cast truncates, so adding 0.5 rounds to
    // the nearest pixel and absorbs float error.
    auto px = [](float f, int size) {
        return static_cast<int>(f * static_cast<float>(size) + 0.5f);
    };
    return {px(s.region.u0, atlas.width), px(s.region.v0, atlas.height),
            px(s.region.u1, atlas.width), px(s.region.v1, atlas.height)};
}

std::array<uint8_t, 4> At(const TextureImage& t, int x, int y) {
    // Four bytes per pixel, row after row: pixel (1, 2) in an atlas 512 wide starts at byte (2 *
    // 512 + 1) * 4 = 4100.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

TEST(SpriteCanvasTest, ShapesAreNegativeInsideAndPaintedSmoothlyAtTheirEdge) {
    // The same triangle in both windings, because the sign of the distance must not depend on the
    // order of the points.
    const std::array<Vector2, 3> clockwise{Vector2(0, 0), Vector2(0, 10), Vector2(10, 0)};
    const std::array<Vector2, 3> anticlockwise{Vector2(0, 0), Vector2(10, 0), Vector2(0, 10)};
    struct Case {
        const char* what;
        float inside, outside;
    };
    const Vector2 in(2.0f, 2.0f), out(8.0f, 8.0f);
    // Some points are picked to tell similar shapes apart. For the ring, (2, 2) lies in the hole,
    // about 2.8 from the centre of a ring of radius 5. For the rounded box, (3.8, 3.8) is within
    // the square of half-size 4 but beyond the rounded corner: about 2.55 from the corner's centre
    // at (2, 2), with a radius of 2. The segment's outer point is 2.5 past its end, more than its
    // radius of 2.
    const Case cases[] = {
        {"disc", Sdf::Disc(in, Vector2(0.0f), 5.0f), Sdf::Disc(out, Vector2(0.0f), 5.0f)},
        {"ring", Sdf::Ring(Vector2(5, 0), Vector2(0.0f), 5.0f, 2.0f),
         Sdf::Ring(in, Vector2(0.0f), 5.0f, 2.0f)},
        {"rounded box", Sdf::RoundedBox(in, Vector2(0.0f), Vector2(4.0f), 2.0f),
         Sdf::RoundedBox(Vector2(3.8f, 3.8f), Vector2(0.0f), Vector2(4.0f), 2.0f)},
        {"segment", Sdf::Segment(Vector2(5, 1), Vector2(0, 0), Vector2(10, 0), 2.0f),
         Sdf::Segment(Vector2(12.5f, 0), Vector2(0, 0), Vector2(10, 0), 2.0f)},
        {"polygon clockwise", Sdf::Polygon(in, clockwise), Sdf::Polygon(out, clockwise)},
        {"polygon anticlockwise", Sdf::Polygon(in, anticlockwise),
         Sdf::Polygon(out, anticlockwise)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.inside, 0.0f);
        EXPECT_GT(c.outside, 0.0f);
    }
    // The polygon's distance is a distance, not only a sign.
    EXPECT_NEAR(Sdf::Polygon(Vector2(-3.0f, 5.0f), clockwise), 3.0f, 1e-4f);
    // The nearest edge is x = 0, one unit away; the sloping edge is about 2.83 away. Inside, the
    // distance is negative.
    EXPECT_NEAR(Sdf::Polygon(Vector2(1.0f, 5.0f), anticlockwise), -1.0f, 1e-4f);

    // A red disc of radius 6 on a 16 pixel canvas of 8 units: 12 pixels across.
    SpriteCanvas canvas(16, 16);
    canvas.UseUnits(8.0f);
    canvas.Fill([](Vector2 p) { return Sdf::Disc(p, Vector2(4.0f), 3.0f); }, Color(1, 0, 0, 1));
    EXPECT_EQ(canvas.At(8, 8), Color(1, 0, 0, 1));
    EXPECT_EQ(canvas.At(0, 0).a, 0.0f);
    // Pixel (8, 13) has its centre at (8.5, 13.5), about 5.52 pixels from the disc's centre
    // against a radius of 6. That is inside, so above half coverage, but too near the rim for full
    // coverage.
    const float edge = canvas.At(8, 13).a;  // its centre half a pixel inside the rim
    EXPECT_GT(edge, 0.5f);
    EXPECT_LT(edge, 1.0f);
    // Laid over with half-clear white, the colour mixes; alpha adds up as "over" does.
    canvas.Fill([](Vector2) { return -1.0f; }, Color(1, 1, 1, 0.5f));
    // Green mixes to 0 * 0.5 + 1 * 0.5 = 0.5. The corner was clear, so its alpha becomes 0.5 + 0 *
    // 0.5.
    EXPECT_NEAR(canvas.At(8, 8).g, 0.5f, 1e-5f);
    EXPECT_NEAR(canvas.At(0, 0).a, 0.5f, 1e-5f);

    // Clear pixels written out take their painted neighbours' colour, so filtering does not darken
    // the edge.
    SpriteCanvas dot(3, 3);
    // Without UseUnits one unit is one pixel, so this disc covers only the middle pixel, whose
    // centre is at (1.5, 1.5).
    dot.Fill([](Vector2 p) { return Sdf::Disc(p, Vector2(1.5f), 0.5f); }, Color(0, 0, 1, 1));
    std::vector<uint8_t> bytes(3 * 3 * 4);
    dot.CopyTo(bytes, 3, 0, 0);
    // Row 1, column 1 of a 3 pixel wide image, byte 3 of the pixel: its alpha.
    EXPECT_EQ(bytes[(1 * 3 + 1) * 4 + 3], 255);
    const uint8_t* corner = &bytes[0];
    EXPECT_EQ(corner[3], 0);
    EXPECT_EQ(corner[2], 255) << "the clear corner's colour is the blue next to it";
    EXPECT_EQ(corner[0], 0);
}

// Each test gets a fresh sheet, which matters because a sheet takes no more sprites once it has
// been packed.
class SpriteSheetTest : public ::testing::Test {
protected:
    EngineHarness h;  // for the log
    SpriteSheet sheet;
};

TEST_F(SpriteSheetTest, SpritesArePackedApartInTheSmallestAtlasAndPaintedWhereTheirRegionSays) {
    struct Sprite {
        const char* name;
        int width, height;
        Color color;
        SpriteBorder border;
    };
    const Sprite sprites[] = {
        {"Wide", 300, 40, Color(1, 0, 0, 1), {}},  // wider than 256: the atlas grows
        {"Tall", 60, 200, Color(0, 1, 0, 1), {10, 20, 30, 40}},
        {"Small", 8, 8, Color(0, 0, 1, 1), {}},
        {"Square", 100, 100, Color(1, 1, 0, 1), {}},
    };
    for (const Sprite& s : sprites)
        ASSERT_TRUE(sheet.Register(s.name, s.width, s.height, Solid(s.color), s.border));
    // Registering a name again replaces it.
    ASSERT_TRUE(sheet.Register("Square", 100, 100, Solid(Color(0, 1, 1, 1))));
    // Asking for the atlas packs the sheet, so all registrations have to come before this line.
    const TextureImage& atlas = sheet.Atlas();
    EXPECT_EQ(atlas.width, 512);
    EXPECT_EQ(atlas.height, 256);
    EXPECT_FALSE(atlas.repeat);

    // Starts with the built-in shapes, so the registered sprites are checked against them as well.
    std::vector<Pixels> taken;
    for (const char* builtin : {"", "UI/Panel", "UI/Circle"})
        taken.push_back(PixelsOf(sheet.Find(builtin), atlas));
    for (const Sprite& s : sprites) {
        SCOPED_TRACE(s.name);
        const SpriteInfo& info = sheet.Find(s.name);
        EXPECT_EQ(info.width, s.width);
        EXPECT_EQ(info.height, s.height);
        EXPECT_EQ(info.border.left, s.border.left);
        EXPECT_EQ(info.border.top, s.border.top);
        const Pixels p = PixelsOf(info, atlas);
        EXPECT_EQ(p.x1 - p.x0, s.width);
        EXPECT_EQ(p.y1 - p.y0, s.height);
        // Inside the atlas with room for its gutter, clear of every other sprite's gutter.
        const int g = SpriteSheet::kGutter;
        EXPECT_GE(p.x0, g);
        EXPECT_GE(p.y0, g);
        EXPECT_LE(p.x1 + g, atlas.width);
        EXPECT_LE(p.y1 + g, atlas.height);
        for (const Pixels& o : taken) {
            // Both rectangles are grown by the gutter on each side. They are apart if they clear
            // each other on at least one axis; touching gutters are allowed, which leaves at least
            // 2 * g pixels between sprites.
            const bool apart = p.x1 + g <= o.x0 - g || o.x1 + g <= p.x0 - g ||
                               p.y1 + g <= o.y0 - g || o.y1 + g <= p.y0 - g;
            EXPECT_TRUE(apart) << "overlaps a sprite at " << o.x0 << ", " << o.y0;
        }
        // Added only after the loop, so a sprite is never compared with itself.
        taken.push_back(p);
        // Its colour in its middle, and again in the gutter just outside its corner.
        const Color want = std::string(s.name) == "Square" ? Color(0, 1, 1, 1) : s.color;
        const auto middle = At(atlas, (p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2);
        // One column left of the sprite and, as y1 is exclusive, one row past it. The gutter must
        // therefore repeat the edge colour diagonally at corners too.
        const auto gutter = At(atlas, p.x0 - 1, p.y1);
        for (const auto& px : {middle, gutter}) {
            // The channels used here are 0 or 1, so the products are exactly 0 or 255 and can be
            // compared without a tolerance.
            EXPECT_EQ(px[0], want.r * 255.0f);
            EXPECT_EQ(px[1], want.g * 255.0f);
            EXPECT_EQ(px[2], want.b * 255.0f);
            EXPECT_EQ(px[3], 255);
        }
    }
}

TEST_F(SpriteSheetTest, NamesNobodyRegisteredDrawABuiltInShapeByWhatTheySay) {
    // Held as references, since the cases compare addresses: a fallback must return the built-in
    // entry itself, not an equal copy.
    const SpriteInfo& panel = sheet.Find("UI/Panel");
    const SpriteInfo& circle = sheet.Find("UI/Circle");
    const SpriteInfo& white = sheet.Find("");
    struct Case {
        const char* name;
        const SpriteInfo* expected;
        bool logged;
    };
    const Case cases[] = {
        {"UI/ButtonGreen", &panel, false},
        {"HealthBar", &panel, false},
        {"UI/Knob", &circle, false},
        {"UI/Icon/Nothing", &white, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.ClearLog();
        EXPECT_EQ(&sheet.Find(c.name), c.expected);
        // Looked up a second time so that a count of 1 proves the repeated look-up logs nothing
        // new.
        EXPECT_EQ(&sheet.Find(c.name), c.expected);
        EXPECT_EQ(h.CountLogged(c.name), c.logged ? 1 : 0) << "logged once at most";
    }
    EXPECT_EQ(panel.border.left, 17) << "the built-in panel can be sliced";
}

TEST_F(SpriteSheetTest, SpritesRegisteredBadlyOrAfterTheBuildAreRefusedAndLogged) {
    struct Case {
        const char* what;
        const char* name;
        int width, height;
        SpriteBorder border;
    };
    // Each entry breaks a single rule and is otherwise valid. In the border case the two sides
    // take 10 + 10 = 20 pixels of a sprite 16 wide.
    const Case bad[] = {
        {"no name", "", 8, 8, {}},
        {"no size", "A", 0, 8, {}},
        {"too large", "B", 4000, 8, {}},
        {"border wider than the sprite", "C", 16, 16, {10, 0, 10, 0}},
        {"negative border", "D", 16, 16, {0, -1, 0, 0}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        h.ClearLog();
        EXPECT_FALSE(sheet.Register(c.name, c.width, c.height, Solid(Color::white()), c.border));
        EXPECT_TRUE(h.Logged("not registered"));
    }
    ASSERT_TRUE(sheet.Register("Early", 32, 32, Solid(Color::white())));
    EXPECT_FALSE(sheet.built());
    // Copied by value, so it can be compared after the refused registrations below.
    const SpriteRegion early = sheet.Find("Early").region;
    EXPECT_TRUE(sheet.built()) << "the first look-up packs the sheet";

    h.ClearLog();
    // Before the build, registering a known name replaces it; afterwards both new and known names
    // are refused.
    EXPECT_FALSE(sheet.Register("Late", 32, 32, Solid(Color::white())));
    EXPECT_FALSE(sheet.Register("Early", 64, 64, Solid(Color::white())));
    EXPECT_EQ(h.CountLogged("after the interface atlas was built"), 2);
    EXPECT_EQ(sheet.Find("Early").width, 32) << "what was packed stays";
    EXPECT_EQ(sheet.Find("Early").region.u0, early.u0);
    EXPECT_EQ(&sheet.Find("Late"), &sheet.Find("")) << "drawn as the white block";
}

}  // namespace

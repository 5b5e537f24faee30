// The kit's look as the renderer gets it: its painted sprites and its sliced panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <vector>

#include "game/art/UiKit.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfacePreparer.h"

namespace {

// The kit's sprites go in before any test can build the atlas, as the game registers them
// before its first frame.
class KitSprites : public ::testing::Environment {
public:
    // GoogleTest runs an environment's SetUp once, before the first test, so the order of the
    // tests doesn't matter.
    void SetUp() override { UiKit::RegisterSprites(); }
};
// The variable exists to make the registration call run while globals are initialised, before the
// tests start. GoogleTest takes ownership of the object and deletes it, so nothing here may.
[[maybe_unused]] const ::testing::Environment* const kKitSprites =
    ::testing::AddGlobalTestEnvironment(new KitSprites);

// Kept by hand: a new icon is not tested until it is added to this list.
constexpr UiKit::Icon kIcons[] = {
    UiKit::Icon::Coin,    UiKit::Icon::Unit,  UiKit::Icon::Income,    UiKit::Icon::Settings,
    UiKit::Icon::Palette, UiKit::Icon::Hand,  UiKit::Icon::Ad,        UiKit::Icon::Lock,
    UiKit::Icon::Star,    UiKit::Icon::Next,  UiKit::Icon::Replay,    UiKit::Icon::Glow,
    UiKit::Icon::Music,   UiKit::Icon::Sound, UiKit::Icon::Vibration, UiKit::Icon::Wifi};

TEST(UiKitTest, EveryIconIsItsOwnPaintedShapeWhiteToTakeItsTintButTheCoin) {
    EngineHarness h;
    const TextureImage& atlas = ProceduralTextures::SpriteAtlas();
    // What the phone's GPU holds for the interface: 4 MB.
    EXPECT_LE(atlas.width * atlas.height, 1024 * 1024);
    const SpriteInfo& white = ProceduralTextures::FindSprite("");
    std::set<float> seen;
    for (UiKit::Icon icon : kIcons) {
        const std::string name = UiKit::SpriteOf(icon);
        SCOPED_TRACE(name);
        const SpriteInfo& s = ProceduralTextures::FindSprite(name);
        // Compares addresses, not contents, so an icon fails if the lookup hands back that same
        // entry for its name.
        ASSERT_NE(&s, &white) << "registered under the name the kit draws it by";
        EXPECT_EQ(s.width, s.height);
        EXPECT_GE(s.width, 128);
        EXPECT_TRUE(seen.insert(s.region.u0 * 10.0f + s.region.v0).second) << "a place of its own";
        // Part of it painted, part clear; its most opaque pixels white unless it keeps colours.
        const int x0 = static_cast<int>(s.region.u0 * static_cast<float>(atlas.width) + 0.5f);
        // The region holds fractions of the atlas size, and a product may land just under a whole
        // number. Adding 0.5 before the cast rounds it: 129.99 becomes 130 instead of 129.
        const int y0 = static_cast<int>(s.region.v0 * static_cast<float>(atlas.height) + 0.5f);
        int opaque = 0, clear = 0, whiteOpaque = 0;
        for (int y = y0; y < y0 + s.height; ++y) {
            for (int x = x0; x < x0 + s.width; ++x) {
                // Four bytes a pixel, row after row, with the alpha in p[3].
                const uint8_t* p =
                    &atlas.rgba[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) +
                                 static_cast<size_t>(x)) *
                                4];
                // Pixels that are partly transparent, such as smooth edges, count as neither clear
                // nor opaque.
                if (p[3] == 0) ++clear;
                if (p[3] == 255) {
                    ++opaque;
                    whiteOpaque += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 1 : 0;
                }
            }
        }
        const int area = s.width * s.height;
        // For an icon of 128 by 128 that is more than 1638 of 16384 pixels.
        EXPECT_GT(clear, area / 10);
        // Skipped after the check for clear pixels, so the glow must still have an empty part; the
        // opaque and white counts are not asked of it.
        if (icon == UiKit::Icon::Glow) continue;  // soft all over
        EXPECT_GT(opaque, area / 10);
        if (icon == UiKit::Icon::Coin) {
            EXPECT_LT(whiteOpaque, opaque / 10) << "gold, not white";
        } else {
            // The hand keeps a dark rim to read over anything.
            EXPECT_GT(whiteOpaque, opaque / 2);
        }
    }
}

TEST(UiKitTest, PanelsAreSlicedWithCornersOfTheirRadiusAndPillsWithRoundEnds) {
    EngineHarness h;
    // The expected corners are in screen pixels and equal the radii, so they hold for a screen
    // size at which the canvas scales one to one.
    Screen::SetSize(1080, 1920);
    GameObject* canvas = UiKit::AddScreenCanvas(nullptr, "Canvas")->gameObject();
    struct Case {
        float radius;
        Vector2 size;
        float corner;  // screen pixels
    };
    // In the last case half the height of 100 limits the radius of 999 to 50.
    const Case cases[] = {{40.0f, {400, 300}, 40.0f},
                          {12.0f, {400, 300}, 12.0f},
                          // A radius past half the height: a pill.
                          {999.0f, {400, 100}, 50.0f}};
    InterfacePreparer ui;
    FrameDescription frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // Half the size as the last argument puts the left edge at x = 0, so the second x found
        // below is the corner's width itself.
        GameObject* go = UiKit::Node(canvas, "Panel", {0.0f, 0.0f}, c.size, c.size * 0.5f);
        Image* panel = c.radius > 0.0f ? UiKit::AddPanel(go, UiKit::Colors::PanelDark, c.radius)
                                       : UiKit::AddPill(go, UiKit::Colors::PanelDark);
        EXPECT_EQ(panel->type(), Image::Type::Sliced);
        // The frame is used again for each case and must not keep the last panel's vertices.
        frame.Clear();
        ui.Prepare(frame, nullptr);
        std::set<float> xs;
        // Skips the vertices before the interface's own. The set keeps each distinct x once, in
        // rising order, and rounding to hundredths merges values that differ by float error alone.
        for (const QuadVertex& v :
             std::span<const QuadVertex>(frame.quads).subspan(frame.interfaceFirstVertex))
            xs.insert(std::round(v.x * 100.0f) / 100.0f);
        // The panel of radius 40 and width 400 has its columns at 0, 40, 360 and 400. This also
        // makes sure that there is a second entry to read below.
        ASSERT_GE(xs.size(), 3u);
        EXPECT_NEAR(*std::next(xs.begin()), c.corner, 0.02f);
        // Hidden, so that its vertices don't mix with the next panel's on the same canvas.
        go->SetActive(false);
    }
}

}  // namespace

/*
 * Checks how text is laid out from a real font's measurements, and how the audio device behaves
 * when SDL is given a driver it doesn't have. The first test loads one font and compares the quads
 * that TextLayout makes from it under each alignment. The second steers SDL through an environment
 * variable, plays a block of silence through the mixer's device and puts the variable back at the
 * end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/backends/sdl/FontAtlas.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/render/TextLayout.h"

namespace {

TEST(FontAtlas, LaysLinesOutAlignedWithinTheWidestLine) {
    FontAtlas font;
    ASSERT_TRUE(font.Load(FontAtlas::kDefaultFontPath)) << "fonts-dejavu-core is not installed";
    TextLayout layout;
    const float narrow = TextLayout::MeasureLine(font, "I");
    const float wide = TextLayout::MeasureLine(font, "WWW");
    ASSERT_GT(wide, narrow);

    layout.Lay(font, "I\nWWW", TextAlignment::Center, 1.0f);
    ASSERT_EQ(layout.quads().size(), 4u);
    EXPECT_FLOAT_EQ(layout.width(), wide);
    EXPECT_FLOAT_EQ(layout.height(), font.lineHeight() * 2.0f);
    // The short line is centred: its glyph starts about half the difference in.
    layout.Lay(font, "I\nWWW", TextAlignment::Left, 1.0f);
    // The other alignments are compared with this position, so any space the glyph itself leaves
    // at its left cancels out.
    const float leftX = layout.quads()[0].x0;
    layout.Lay(font, "I\nWWW", TextAlignment::Center, 1.0f);
    EXPECT_NEAR(layout.quads()[0].x0 - leftX, (wide - narrow) * 0.5f, 0.01f);
    layout.Lay(font, "I\nWWW", TextAlignment::Right, 1.0f);
    EXPECT_NEAR(layout.quads()[0].x0 - leftX, wide - narrow, 0.01f);
    // Lines go down from the top, the second a line height below the first.
    EXPECT_LT(layout.quads()[1].y1, layout.quads()[0].y1);
    EXPECT_NEAR(layout.quads()[0].y0 - layout.quads()[1].y0, font.lineHeight(),
                font.lineHeight() * 0.3f);

    // Spaces advance but draw nothing; an unreadable font stays unloaded.
    layout.Lay(font, "a b", TextAlignment::Left, 1.0f);
    EXPECT_EQ(layout.quads().size(), 2u);
    FontAtlas missing;
    EXPECT_FALSE(missing.Load("/no/such/font.ttf"));
    EXPECT_FALSE(missing.loaded());
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverAndSaysSoOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = before != nullptr ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        EngineHarness h;
        SdlAudioDevice device;
        AudioMixer::UseDevice(&device);
        EXPECT_TRUE(device.onDummyDriver());
        EXPECT_TRUE(device.wantsSamples());
        EXPECT_EQ(device.format().channels, 2);
        // 960 floats are 480 frames of two channels.
        const std::vector<float> silence(960, 0.0f);
        device.Submit(silence);
        h.Step(3);
        EXPECT_EQ(h.CountLogged("playing to SDL's dummy driver"), 1);
        // The device is a local of this block, so the mixer must let go of it before it is
        // destroyed.
        AudioMixer::UseDevice(nullptr);
    }
    if (saved.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

}  // namespace

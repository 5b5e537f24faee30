#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/backends/sdl/FontAtlas.h"
#include "platform/backends/sdl/SdlAudioDevice.h"

namespace {

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"ascii", "A1", {0x41, 0x31}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x80\xA6", {0x2026}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"cut short at the end", "A\xC3", {0x41, 0xFFFD}},
        {"bad continuation", "\xC3(", {0xFFFD, 0x28}},
        {"stray continuation byte", "\x80Z", {0xFFFD, 0x5A}},
    };
    std::vector<uint32_t> out;
    for (const Case& c : cases) {
        FontAtlas::Decode(c.text, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(FontAtlas, LaysLinesOutAlignedWithinTheWidestLine) {
    FontAtlas font;
    ASSERT_TRUE(font.Load(FontAtlas::kDefaultFontPath)) << "fonts-dejavu-core is not installed";
    std::vector<FontAtlas::Quad> quads;
    float w = 0.0f, h = 0.0f;
    const float narrow = font.MeasureLine("I");
    const float wide = font.MeasureLine("WWW");
    ASSERT_GT(wide, narrow);

    font.Layout("I\nWWW", 1, 1.0f, quads, w, h);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(w, wide);
    EXPECT_FLOAT_EQ(h, font.lineHeight() * 2.0f);
    // The short line is centred: its glyph starts about half the difference in.
    font.Layout("I\nWWW", 0, 1.0f, quads, w, h);
    const float leftX = quads[0].x0;
    font.Layout("I\nWWW", 1, 1.0f, quads, w, h);
    EXPECT_NEAR(quads[0].x0 - leftX, (wide - narrow) * 0.5f, 0.01f);
    font.Layout("I\nWWW", 2, 1.0f, quads, w, h);
    EXPECT_NEAR(quads[0].x0 - leftX, wide - narrow, 0.01f);
    // Lines go down from the top, the second a line height below the first.
    EXPECT_LT(quads[1].y1, quads[0].y1);
    EXPECT_NEAR(quads[0].y0 - quads[1].y0, font.lineHeight(), font.lineHeight() * 0.3f);

    // Spaces advance but draw nothing; an unreadable font lays out nothing.
    font.Layout("a b", 0, 1.0f, quads, w, h);
    EXPECT_EQ(quads.size(), 2u);
    FontAtlas missing;
    EXPECT_FALSE(missing.Load("/no/such/font.ttf"));
    missing.Layout("abc", 0, 1.0f, quads, w, h);
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(w, 0.0f);
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverAndSaysSoOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        EngineHarness h;
        SdlAudioDevice device;
        AudioMixer::UseDevice(&device);
        EXPECT_TRUE(device.onDummyDriver());
        EXPECT_TRUE(device.wantsSamples());
        EXPECT_EQ(device.format().channels, 2);
        const std::vector<float> silence(960, 0.0f);
        device.Submit(silence);
        h.Step(3);
        EXPECT_EQ(h.CountLogged("playing to SDL's dummy driver"), 1);
        AudioMixer::UseDevice(nullptr);
    }
    if (saved.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

}  // namespace

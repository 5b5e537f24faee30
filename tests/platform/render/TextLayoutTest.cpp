/*
 * Checks text layout without a renderer: UTF-8 bytes become code points, and a string becomes
 * positioned quads with a total size. A fake font with fixed metrics makes each expected
 * coordinate simple arithmetic. One output buffer and one layout object are reused across cases,
 * so each call must replace the earlier result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextLayout.h"
#include "tests/platform/render/FakeFont.h"

namespace {

TEST(TextLayout, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint32_t> expected;
    };
    // Payload bits are joined six at a time: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A broken sequence
    // yields one U+FFFD, and the byte that broke it is decoded afresh, so the bracket survives as
    // 0x28.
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
        TextLayout::Decode(c.text, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// "A B\nCCCCC": the first line 30 wide (the space only advances), the second 50.
TEST(TextLayout, LinesLineUpWithinTheWidestAndStepDownByTheSpacing) {
    struct Case {
        TextAlignment alignment;
        float lineSpacing;
        float firstLineLeft;
        float secondBaseline;
    };
    // The first line has 50 - 30 = 20 to spare: centring shifts it by 10, right alignment by 20.
    // The second baseline is -16 - 20 * spacing, so 1.5 gives -46.
    const Case cases[] = {
        {TextAlignment::Left, 1.0f, 0.0f, -36.0f},
        {TextAlignment::Center, 1.0f, 10.0f, -36.0f},
        {TextAlignment::Right, 1.0f, 20.0f, -36.0f},
        {TextAlignment::Left, 1.5f, 0.0f, -46.0f},
    };
    const FakeFont font;
    TextLayout layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        SCOPED_TRACE(c.lineSpacing);
        layout.Lay(font, "A B\nCCCCC", c.alignment, c.lineSpacing);
        ASSERT_EQ(layout.quads().size(), 7u) << "no quad for the space";
        EXPECT_FLOAT_EQ(layout.width(), 50.0f);
        EXPECT_FLOAT_EQ(layout.height(), 20.0f + 20.0f * c.lineSpacing);
        const TextLayout::Quad& a = layout.quads()[0];
        const TextLayout::Quad& b = layout.quads()[1];
        EXPECT_FLOAT_EQ(a.x0, c.firstLineLeft);
        EXPECT_FLOAT_EQ(a.x1, c.firstLineLeft + 8.0f);
        EXPECT_FLOAT_EQ(b.x0, c.firstLineLeft + 20.0f) << "after the space's advance";
        // The first baseline sits the ascent below the top; glyphs stand on their baseline.
        EXPECT_FLOAT_EQ(a.y0, -16.0f);
        EXPECT_FLOAT_EQ(a.y1, 0.0f);
        EXPECT_FLOAT_EQ(layout.quads()[2].y0, c.secondBaseline);
        EXPECT_FLOAT_EQ(layout.quads()[2].x0, 0.0f) << "the widest line starts at the left";
        // Atlas rows run down the image: the quad's top takes the glyph's top row.
        EXPECT_FLOAT_EQ(a.v0, 1.0f);
        EXPECT_FLOAT_EQ(a.v1, 0.5f);
    }
    // Laid over a filled layout, so the old quads and width must be cleared.
    layout.Lay(font, "", TextAlignment::Left, 1.0f);
    EXPECT_TRUE(layout.quads().empty());
    EXPECT_FLOAT_EQ(layout.width(), 0.0f);
}

}  // namespace

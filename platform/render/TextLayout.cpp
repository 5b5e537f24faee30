/*
 * Turns UTF-8 text into positioned glyph quads in two passes. The first splits the text and
 * measures the lines, because centring and right alignment need the widest line before a glyph can
 * be placed; the second walks a pen along each line and emits the quads. One scratch buffer holds
 * the code points of a single line at a time, so a line is decoded once in each pass.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace {

float LineWidth(const GlyphSource& font, std::span<const uint32_t> codes) {
    float w = 0.0f;
    for (uint32_t cp : codes)
        w += font.Find(cp).advance;
    return w;
}

}  // namespace

void TextLayout::Decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extraBytes = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extraBytes = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extraBytes = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extraBytes = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence that would run past the end gives one U+FFFD and ends the decoding, so the
        // loop below never reads beyond the text.
        if (i + static_cast<size_t>(extraBytes) >= n) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extraBytes; ++k) {
            const unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after it is still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extraBytes) + 1;
    }
}

float TextLayout::MeasureLine(const GlyphSource& font, std::string_view line) {
    std::vector<uint32_t> codes;
    Decode(line, codes);
    return LineWidth(font, codes);
}

void TextLayout::Lay(const GlyphSource& font, std::string_view text, TextAlignment alignment,
                     float lineSpacing) {
    quads_.clear();
    lines_.clear();
    widths_.clear();
    width_ = 0.0f;
    height_ = 0.0f;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The extra step at text.size() closes the last line: "a\n" gives two lines, and an empty
        // text gives one empty line.
        if (i == text.size() || text[i] == '\n') {
            lines_.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    for (std::string_view line : lines_) {
        Decode(line, codes_);
        widths_.push_back(LineWidth(font, codes_));
        width_ = std::max(width_, widths_.back());
    }
    const float lineHeight = font.lineHeight();
    const float step = lineHeight * lineSpacing;
    // Three lines of height 20 at spacing 1.5 give 20 + 30 * 2 = 80.
    height_ = lines_.empty() ? 0.0f : lineHeight + step * static_cast<float>(lines_.size() - 1);
    const float ascent = font.ascent();
    for (size_t l = 0; l < lines_.size(); ++l) {
        // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when
        // right-aligned.
        float pen = alignment == TextAlignment::Center  ? (width_ - widths_[l]) * 0.5f
                    : alignment == TextAlignment::Right ? width_ - widths_[l]
                                                        : 0.0f;
        const float baseline = -(ascent + step * static_cast<float>(l));
        Decode(lines_[l], codes_);
        for (uint32_t cp : codes_) {
            const GlyphSource::Glyph& g = font.Find(cp);
            if (g.x1 > g.x0 && cp > 32 && cp != 0xA0) {  // whitespace only advances
                // Glyph boxes measure y downwards from the baseline, so y1 is the bottom edge and
                // is paired with v1.
                quads_.push_back({pen + g.x0, baseline - g.y1, pen + g.x1, baseline - g.y0, g.u0,
                                  g.v1, g.u1, g.v0});
            }
            pen += g.advance;
        }
    }
}

Vector2 AnchorPoint(TextAnchor anchor, float w, float h) {
    // Relies on the enum's values running in rows of three: LowerCenter, 7, is column 1 of row 2,
    // so in a 100 x 40 block it sits at (50, -40).
    const int i = static_cast<int>(anchor);
    const float fx = static_cast<float>(i % 3) * 0.5f;
    const float fy = static_cast<float>(i / 3) * 0.5f;
    return {w * fx, -h * fy};
}

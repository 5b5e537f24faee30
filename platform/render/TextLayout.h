#pragma once
// Text laid out in glyph quads: lines split at '\n', each line lined up within the widest, in
// units of a font's baked pixels with y up and the origin at the block's top-left. Shared by the
// world's text and the interface's; a layout keeps its buffers from one text to the next.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/TextAnchor.h"

class TextLayout {
public:
    // A glyph's quad: corners (x0, y0) bottom-left and (x1, y1) top-right, with their atlas
    // coordinates.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // Lays `text` out; whitespace only advances the pen. What was laid out before is replaced.
    void Lay(const GlyphSource& font, std::string_view text, TextAlignment alignment,
             float lineSpacing);
    std::span<const Quad> quads() const { return quads_; }
    // The block's size in baked pixels: the widest line, and the first line's height plus a line
    // step for each further line.
    float width() const { return width_; }
    float height() const { return height_; }

    // Width of one line (no newlines) in baked pixels.
    static float MeasureLine(const GlyphSource& font, std::string_view line);
    // UTF-8 to code points; a broken sequence reads as U+FFFD.
    static void Decode(std::string_view text, std::vector<uint32_t>& out);

private:
    std::vector<Quad> quads_;
    std::vector<std::string_view> lines_;
    std::vector<float> widths_;
    std::vector<uint32_t> codes_;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

// Where `anchor` sits in a block of w x h with its top-left at the origin, y up.
Vector2 AnchorPoint(TextAnchor anchor, float w, float h);

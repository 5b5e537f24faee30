#pragma once
// What laying text out needs of a font: the metrics of its glyphs and where each sits in the
// atlas it was baked into. The window backend's font atlas answers it; tests answer it with a
// font of their own making.
#include <cstdint>

class GlyphSource {
public:
    struct Glyph {
        float x0, y0, x1,
            y1;  // the quad from the pen, pixels at bakeSize(), y down from the baseline
        float u0, v0, u1, v1;  // atlas coordinates of (x0, y0) and (x1, y1)
        float advance;         // pixels the pen moves on
    };

    virtual ~GlyphSource() = default;

    // The size the glyphs were baked at, in pixels.
    virtual float bakeSize() const = 0;
    // Distance between baselines, in baked pixels.
    virtual float lineHeight() const = 0;
    // Height of the tallest glyphs above the baseline, in baked pixels.
    virtual float ascent() const = 0;
    // The glyph of a code point; one the font lacks answers the font's replacement glyph.
    virtual const Glyph& Find(uint32_t codepoint) const = 0;
};

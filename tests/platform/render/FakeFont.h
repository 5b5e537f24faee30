#pragma once
// A font of round numbers for layout tests: every glyph is 8 pixels wide and stands 16 high on
// the baseline, advances 10; lines are 20 apart; baked at 20 pixels. A space advances without a
// glyph.
#include "platform/render/GlyphSource.h"

class FakeFont : public GlyphSource {
public:
    float bakeSize() const override { return 20.0f; }
    float lineHeight() const override { return 20.0f; }
    float ascent() const override { return 16.0f; }
    const Glyph& Find(uint32_t codepoint) const override {
        return codepoint == ' ' ? space_ : glyph_;
    }

private:
    Glyph glyph_{0.0f, -16.0f, 8.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 10.0f};
    Glyph space_{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f};
};

// The corners of what a list of quad vertices covers.
struct Extent {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    template <class Vertices>
    static Extent Of(const Vertices& vertices) {
        Extent e;
        for (const auto& v : vertices) {
            e.x0 = v.x < e.x0 ? v.x : e.x0;
            e.y0 = v.y < e.y0 ? v.y : e.y0;
            e.x1 = v.x > e.x1 ? v.x : e.x1;
            e.y1 = v.y > e.y1 ? v.y : e.y1;
        }
        return e;
    }
};

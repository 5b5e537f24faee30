#pragma once
// The interface's and the world's font: one TrueType font baked once into an alpha atlas with
// stb_truetype (Latin-1 and a few symbols). The atlas is plain memory; the renderer uploads it.
// It answers the glyph metrics that text layout (platform/render/TextLayout) reads. A missing or
// unreadable font is logged once and stays unloaded; the renderer then lays out no text, so the
// game runs without text rather than not at all.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/GlyphSource.h"

class FontAtlas : public GlyphSource {
public:
    // The font of the build machine's Debian package (fonts-dejavu-core).
    static constexpr const char* kDefaultFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    bool Load(const std::string& ttfPath, float bakeSize = 48.0f);
    bool loaded() const { return loaded_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    float bakeSize() const override { return bakeSize_; }
    float lineHeight() const override { return lineHeight_; }
    float ascent() const override { return ascent_; }
    // A code point the atlas lacks answers U+FFFD's glyph, and that one lacking, '?'.
    const Glyph& Find(uint32_t codepoint) const override;

private:
    bool loaded_ = false;
    int width_ = 0;
    int height_ = 0;
    float bakeSize_ = 48.0f;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
    std::vector<uint8_t> pixels_;
    std::vector<Glyph> latin_ = std::vector<Glyph>(256, Glyph{});  // advance 0 when missing
    std::vector<std::pair<uint32_t, Glyph>> extra_;
};

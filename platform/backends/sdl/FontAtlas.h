#pragma once
// The interface's and the world's text: one TrueType font baked once into an alpha atlas with
// stb_truetype (Latin-1 and a few symbols), and line layout over it. The atlas is plain memory;
// the renderer uploads it. A missing or unreadable font is logged once and lays out nothing, so
// the game runs without text rather than not at all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // quad from the pen, pixels at bakeSize(), y down from the baseline
        float u0, v0, u1, v1;
        float advance;
    };
    // A quad of laid-out text in units of the baked size, y up, origin at the block's top-left.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

    // The font of the build machine's Debian package (fonts-dejavu-core).
    static constexpr const char* kDefaultFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    bool Load(const std::string& ttfPath, float bakeSize = 48.0f);
    bool loaded() const { return loaded_; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    float bakeSize() const { return bakeSize_; }
    // Distance between baselines, in baked pixels.
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }

    // Width of one line (no newlines) in baked pixels.
    float MeasureLine(std::string_view line) const;
    // Lays `text` out line by line; alignment 0 left, 1 centre, 2 right within the widest line.
    // Answers the block's size in baked pixels.
    void Layout(std::string_view text, int alignment, float lineSpacing, std::vector<Quad>& out,
                float& blockWidth, float& blockHeight) const;

    // UTF-8 to code points; a broken sequence reads as U+FFFD.
    static void Decode(std::string_view text, std::vector<uint32_t>& out);

private:
    const Glyph* Find(uint32_t codepoint) const;

    bool loaded_ = false;
    int width_ = 0;
    int height_ = 0;
    float bakeSize_ = 48.0f;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
    std::vector<uint8_t> pixels_;
    std::vector<Glyph> latin_;  // U+0000 .. U+00FF; advance 0 and empty quad when missing
    std::vector<std::pair<uint32_t, Glyph>> extra_;
};

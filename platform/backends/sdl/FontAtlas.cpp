/*
 * Turns a TrueType file into glyph metrics and a 1024 x 1024 image of one coverage byte per pixel,
 * held in memory. Load reads and checks the font, packs Latin-1 and the extra symbols at one size,
 * then converts stb_truetype's records into the atlas's own glyphs, which Find looks up by code
 * point. loaded_ turns true only at the end of Load, so an early return leaves the atlas marked as
 * unloaded.
 */
#include "platform/backends/sdl/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/Debug.h"

namespace {

// Symbols the game's labels use beyond Latin-1.
constexpr uint32_t kExtra[] = {0x2026, 0x2190, 0x2192, 0x2605, 0x2713, 0x2715, 0x221E, 0xFFFD};

}  // namespace

bool FontAtlas::Load(const std::string& ttfPath, float bakeSize) {
    loaded_ = false;
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (ttf.empty()) {
        Debug::LogWarning("FontAtlas: cannot read the font " + ttfPath + "; text is not drawn");
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Debug::LogWarning("FontAtlas: " + ttfPath + " is no TrueType font; text is not drawn");
        return false;
    }
    bakeSize_ = bakeSize;
    width_ = 1024;
    height_ = 1024;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);

    stbtt_pack_context pack;
    // Two pixels of padding keep linear filtering from picking up a neighbouring glyph's edge.
    if (!stbtt_PackBegin(&pack, pixels_.data(), width_, height_, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pack, 2, 2);
    std::vector<stbtt_packedchar> latin(224);
    std::vector<stbtt_packedchar> extra(std::size(kExtra));
    std::vector<int> extraCodes(std::begin(kExtra), std::end(kExtra));
    stbtt_pack_range ranges[2]{};
    ranges[0].font_size = bakeSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 224;
    ranges[0].chardata_for_range = latin.data();
    ranges[1].font_size = bakeSize;
    ranges[1].array_of_unicode_codepoints = extraCodes.data();
    ranges[1].num_chars = static_cast<int>(extraCodes.size());
    ranges[1].chardata_for_range = extra.data();
    const int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    // Glyphs that did not fit are only logged; loading goes on with the rest.
    if (!packed) Debug::LogWarning("FontAtlas: some glyphs did not fit the atlas");

    const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    // The font's descent is normally negative, so subtracting it adds the part below the baseline.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    // Corners stay in bake pixels relative to the pen, while texture coordinates become fractions
    // of the atlas: column 512 of 1024 gives 0.5.
    auto toGlyph = [&](const stbtt_packedchar& c) {
        Glyph g{};
        g.x0 = c.xoff;
        g.y0 = c.yoff;
        g.x1 = c.xoff2;
        g.y1 = c.yoff2;
        g.u0 = static_cast<float>(c.x0) / static_cast<float>(width_);
        g.v0 = static_cast<float>(c.y0) / static_cast<float>(height_);
        g.u1 = static_cast<float>(c.x1) / static_cast<float>(width_);
        g.v1 = static_cast<float>(c.y1) / static_cast<float>(height_);
        g.advance = c.xadvance;
        return g;
    };
    // With 256 slots the code point is itself the index; the control codes 0 to 31 keep empty
    // glyphs.
    latin_.assign(256, Glyph{});
    for (int i = 0; i < 224; ++i)
        latin_[static_cast<size_t>(32 + i)] = toGlyph(latin[static_cast<size_t>(i)]);
    extra_.clear();
    for (size_t i = 0; i < extra.size(); ++i)
        extra_.emplace_back(kExtra[i], toGlyph(extra[i]));
    loaded_ = true;
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
    if (codepoint < latin_.size()) return latin_[codepoint];
    for (const auto& [code, glyph] : extra_) {
        if (code == codepoint) return glyph;
    }
    // The recursion ends after two steps at most: a missing symbol asks for U+FFFD, and a missing
    // U+FFFD asks for '?', which lies within latin_.
    return Find(0xFFFD == codepoint ? '?' : 0xFFFD);
}

#pragma once
// A line or block of text drawn inside the rectangle, UTF-8. The font is named; the renderer
// looks it up and lays the glyphs out, so only what the game sets lives here.
//
// Text can be outlined (the glyphs drawn again round themselves in the outline colour) and
// shadowed (the outlined shape drawn once more under it, moved by the shadow's offset). Sizes are
// canvas units; the outline's and the shadow's alpha are multiplied by the text's.
#include <string>
#include <utility>

#include "platform/render/TextAnchor.h"
#include "platform/ui/Graphic.h"

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }

    // An outline `width` canvas units wide; width 0 (or less) for none.
    void SetOutline(const Color& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width > 0.0f ? width : 0.0f;
    }
    const Color& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    // A drop shadow moved by `offset` canvas units (y up); a zero offset for none.
    void SetShadow(const Color& color, Vector2 offset) {
        shadowColor_ = color;
        shadowOffset_ = offset;
    }
    const Color& shadowColor() const { return shadowColor_; }
    Vector2 shadowOffset() const { return shadowOffset_; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_ = "Default";
    Color outlineColor_ = Color::black();
    float outlineWidth_ = 0.0f;
    Color shadowColor_ = Color(0.0f, 0.0f, 0.0f, 0.5f);
    Vector2 shadowOffset_{0.0f};
};

#pragma once
// A line or block of text drawn inside the rectangle, UTF-8. The font is named; the renderer
// looks it up and lays the glyphs out, so only what the game sets lives here.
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

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_ = "Default";
};

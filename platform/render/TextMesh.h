#pragma once
// Text drawn in the world, facing along the object's forward axis (the labels on gates, the hit
// points on boxes, the multipliers on stair steps). Frame preparation (WorldQuads) lays the glyphs
// out with the backend's font metrics; version() changes whenever anything that affects the
// layout or colour does.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextAnchor.h"

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class TextMesh : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const Color& color() const { return color_; }
    void SetColor(const Color& color);

    // World units per font unit: a line is about characterSize * fontSize / 10 units high.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    // Points of the font; 0 means the font's own size.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    // The font by name, as the backend's font store knows it; empty: the default font.
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    // Which point of the text's block sits at the object's position.
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    uint64_t version() const { return version_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::RenderRegistry;
    void Touch() { version_ = detail::AssetId::Next(); }

    std::string text_;
    Color color_ = Color::white();
    float characterSize_ = 1.0f;
    int fontSize_ = 0;
    FontStyle fontStyle_ = FontStyle::Normal;
    std::string font_;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    float lineSpacing_ = 1.0f;
    uint64_t version_ = detail::AssetId::Next();
    detail::ServiceSlot slot_;
};

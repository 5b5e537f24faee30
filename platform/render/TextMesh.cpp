/*
 * Setters store a cleaned-up value and stamp a fresh version, while enabling and disabling only
 * enter and leave the render registry.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

void TextMesh::SetText(std::string text) {
    // Setting the same text again keeps the version; the other setters renew it even for an equal
    // value.
    if (text == text_) return;
    text_ = std::move(text);
    Touch();
}

void TextMesh::SetColor(const Color& color) {
    color_ = color;
    Touch();
}

void TextMesh::SetCharacterSize(float size) {
    // std::max would let a NaN through, so non-finite sizes are caught first.
    characterSize_ = std::isfinite(size) ? std::max(size, 0.0f) : 1.0f;
    Touch();
}

void TextMesh::SetFontSize(int size) {
    fontSize_ = std::max(size, 0);
    Touch();
}

void TextMesh::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Touch();
}

void TextMesh::SetFont(std::string font) {
    font_ = std::move(font);
    Touch();
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    anchor_ = anchor;
    Touch();
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    Touch();
}

void TextMesh::SetLineSpacing(float spacing) {
    // Zero and negative spacings are kept as given.
    lineSpacing_ = std::isfinite(spacing) ? spacing : 1.0f;
    Touch();
}

void TextMesh::OnEnable() {
    detail::RenderRegistry::Add(this, slot_);
}

void TextMesh::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
}

#include "platform/ui/InterfacePreparer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/QuadGeometry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void InterfacePreparer::Prepare(FrameDescription& frame, const GlyphSource* font) {
    frame.interfaceFirstVertex = frame.quads.size();
    frame.interfaceSize = Vector2(static_cast<float>(std::max(Screen::width(), 1)),
                                  static_cast<float>(std::max(Screen::height(), 1)));
    UiLayout::UpdateLayout();
    UiLayout::CollectDrawList(items_);
    const SpriteInfo& white = ProceduralTextures::FindSprite("");
    for (const UiLayout::DrawItem& item : items_) {
        const Graphic* graphic = item.graphic;
        const RectTransform* rt = graphic->rectTransform();
        if (rt == nullptr) continue;
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        for (Vector3& c : corners)
            c.z = 0.0f;
        Color color = graphic->color();
        color.a *= item.alpha;
        if (color.a <= 0.0f) continue;
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            if (font != nullptr) AppendText(*text, *rt, corners, *font, color, frame.quads);
            continue;
        }
        const auto* image = dynamic_cast<const Image*>(graphic);
        const Rect local = rt->rect();
        AppendImage(image, corners, Vector2(local.width, local.height),
                    image != nullptr ? image->spriteInfo() : white, color, frame.quads);
    }
}

void InterfacePreparer::AppendText(const Text& text, const RectTransform& rect,
                                   const Vector3 corners[4], const GlyphSource& font,
                                   const Color& color, std::vector<QuadVertex>& out) {
    if (text.text().empty()) return;
    const Rect local = rect.rect();
    if (local.width <= 0.0f || local.height <= 0.0f) return;
    // Screen pixels per canvas unit along the rectangle's axes (scale and tweens included).
    const Vector3 xAxis = (corners[3] - corners[0]) / local.width;
    const Vector3 yAxis = (corners[1] - corners[0]) / local.height;
    const int a = static_cast<int>(text.alignment());
    layout_.Lay(font, text.text(), static_cast<TextAlignment>(a % 3), 1.0f);
    const float s = static_cast<float>(text.fontSize()) / font.bakeSize();
    const float bw = layout_.width() * s, bh = layout_.height() * s;
    // The block's top-left in the rectangle, in canvas units from its bottom-left.
    const float left = static_cast<float>(a % 3) * 0.5f * (local.width - bw);
    const float top = local.height - static_cast<float>(a / 3) * 0.5f * (local.height - bh);
    Matrix4x4 m(1.0f);
    m[0] = Vector4(xAxis * s, 0.0f);
    m[1] = Vector4(yAxis * s, 0.0f);
    m[3] = Vector4(corners[0] + xAxis * left + yAxis * top, 1.0f);

    placed_.clear();
    for (const TextLayout::Quad& q : layout_.quads()) {
        placed_.push_back(Vector3(m * Vector4(q.x0, q.y0, 0.0f, 1.0f)));
        placed_.push_back(Vector3(m * Vector4(q.x0, q.y1, 0.0f, 1.0f)));
        placed_.push_back(Vector3(m * Vector4(q.x1, q.y1, 0.0f, 1.0f)));
        placed_.push_back(Vector3(m * Vector4(q.x1, q.y0, 0.0f, 1.0f)));
    }
    // The outline's directions, unit length; the diagonals are the shadow's.
    constexpr float kD = 0.70710678f;
    static constexpr float kAround[8][2] = {{kD, kD}, {-kD, kD}, {-kD, -kD}, {kD, -kD},
                                            {1, 0},   {-1, 0},   {0, 1},     {0, -1}};
    const float width = text.outlineWidth();
    const Vector2 shadow = text.shadowOffset();
    if (shadow != Vector2(0.0f) && text.shadowColor().a > 0.0f) {
        Color c = text.shadowColor();
        const Vector3 at = xAxis * shadow.x + yAxis * shadow.y;
        if (width > 0.0f) {
            c.a = 1.0f - std::sqrt(1.0f - std::min(c.a * color.a, 1.0f));
            for (int i = 0; i < 4; ++i)
                PushPlaced(out, at + (xAxis * kAround[i][0] + yAxis * kAround[i][1]) * width, c);
        } else {
            c.a *= color.a;
            PushPlaced(out, at, c);
        }
    }
    if (width > 0.0f && text.outlineColor().a > 0.0f) {
        Color c = text.outlineColor();
        c.a *= color.a;
        for (const auto& d : kAround)
            PushPlaced(out, (xAxis * d[0] + yAxis * d[1]) * width, c);
    }
    PushPlaced(out, Vector3(0.0f), color);
}

void InterfacePreparer::PushPlaced(std::vector<QuadVertex>& out, Vector3 offset,
                                   const Color& color) const {
    const auto glyphs = layout_.quads();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TextLayout::Quad& q = glyphs[i];
        const Vector3 c[4] = {placed_[i * 4] + offset, placed_[i * 4 + 1] + offset,
                              placed_[i * 4 + 2] + offset, placed_[i * 4 + 3] + offset};
        const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
        PushQuad(out, c, uv, color, QuadMode::Glyph);
    }
}

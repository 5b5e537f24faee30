#include "platform/ui/InterfacePreparer.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/render/GlyphSource.h"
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
        const SpriteRegion region =
            image != nullptr ? ProceduralTextures::Sprite(image->sprite()) : SpriteRegion{};
        AppendImage(image, corners, region, color, frame.quads);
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
    PushGlyphs(out, layout_.quads(), m, color);
}

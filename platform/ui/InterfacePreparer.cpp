/*
 * Builds the interface part of a frame as vertices appended to the frame's quad list. Prepare
 * updates the layout, collects the draw list and walks it in order, turning an item's rectangle
 * into four screen corners that go to AppendText or AppendImage. For a text, AppendText fills
 * layout_ with the glyph quads and placed_ with their screen corners, and PushPlaced then emits
 * that same set once per copy: shadow, outline, face. PushPlaced takes no text of its own, so it
 * must run while both members still describe the text being drawn.
 */
#include "platform/ui/InterfacePreparer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/QuadGeometry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void InterfacePreparer::Prepare(FrameDescription& frame, const GlyphSource* font) {
    // Taken before anything is appended, so the interface's vertices are those from this index on.
    frame.interfaceFirstVertex = frame.quads.size();
    // At least 1 by 1, so a screen reporting zero still gives a size that can be divided by.
    frame.interfaceSize = Vector2(static_cast<float>(std::max(Screen::width(), 1)),
                                  static_cast<float>(std::max(Screen::height(), 1)));
    // Layout comes before collecting: the corners below are read from Transforms that must already
    // be seated.
    UiLayout::UpdateLayout();
    UiLayout::CollectDrawList(items_);
    const SpriteInfo& white = ProceduralTextures::FindSprite("");
    for (const UiLayout::DrawItem& item : items_) {
        const Graphic* graphic = item.graphic;
        const RectTransform* rt = item.rect;
        if (rt == nullptr) continue;
        Color color = graphic->color();
        color.a *= item.alpha;
        if (color.a <= 0.0f) continue;
        // The walk seated the rectangle: its corners are where its transform puts them.
        const Rect& r = item.local;
        const Transform* t = rt->transform();
        // Bottom-left, top-left, top-right, bottom-right. AppendText depends on this order: it
        // takes corner 3 minus corner 0 as the x axis and corner 1 minus corner 0 as the y axis.
        Vector3 corners[4] = {t->TransformPoint({r.x, r.y, 0.0f}),
                              t->TransformPoint({r.x, r.y + r.height, 0.0f}),
                              t->TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
                              t->TransformPoint({r.x + r.width, r.y, 0.0f})};
        for (Vector3& c : corners)
            c.z = 0.0f;
        // Exact types first: a dynamic_cast per graphic is most of what this loop would cost.
        const std::type_info& type = typeid(*graphic);
        // A class derived from Text matches neither exact type and is found by the cast. The
        // continue below applies without a font too, so a text never falls through to the image
        // path.
        if (type == typeid(Text) || (type != typeid(Image) && dynamic_cast<const Text*>(graphic))) {
            if (font != nullptr)
                AppendText(static_cast<const Text&>(*graphic), r, corners, *font, color,
                           frame.quads);
            continue;
        }
        const auto* image = type == typeid(Image) ? static_cast<const Image*>(graphic)
                                                  : dynamic_cast<const Image*>(graphic);
        // A graphic that is neither Text nor Image arrives here with a null image and is given the
        // white sprite in its own colour.
        AppendImage(image, corners, Vector2(r.width, r.height),
                    image != nullptr ? image->spriteInfo() : white, color, frame.quads);
    }
}

void InterfacePreparer::AppendText(const Text& text, const Rect& local, const Vector3 corners[4],
                                   const GlyphSource& font, const Color& color,
                                   std::vector<QuadVertex>& out) {
    if (text.text().empty()) return;
    // Both sizes are divisors below, so an empty rectangle has to leave here.
    if (local.width <= 0.0f || local.height <= 0.0f) return;
    // Screen pixels per canvas unit along the rectangle's axes (scale and tweens included).
    const Vector3 xAxis = (corners[3] - corners[0]) / local.width;
    const Vector3 yAxis = (corners[1] - corners[0]) / local.height;
    // The alignment number holds a column (a % 3) and a row (a / 3). A value of 5 is column 2 and
    // row 1: against the right edge, halfway down.
    const int a = static_cast<int>(text.alignment());
    layout_.Lay(font, text.text(), static_cast<TextAlignment>(a % 3), 1.0f);
    // Layout units to canvas units: a size of 24 with a font baked at 48 gives 0.5.
    const float s = static_cast<float>(text.fontSize()) / font.bakeSize();
    const float bw = layout_.width() * s, bh = layout_.height() * s;
    // The block's top-left in the rectangle, in canvas units from its bottom-left.
    const float left = static_cast<float>(a % 3) * 0.5f * (local.width - bw);
    // In a rectangle 100 high, a block 40 high in row 1 gets its top at 100 - 0.5 * 60 = 70. A
    // block taller than the rectangle makes the slack negative and in row 1 sticks out equally
    // above and below.
    const float top = local.height - static_cast<float>(a / 3) * 0.5f * (local.height - bh);
    Matrix4x4 m(1.0f);
    m[0] = Vector4(xAxis * s, 0.0f);
    m[1] = Vector4(yAxis * s, 0.0f);
    m[3] = Vector4(corners[0] + xAxis * left + yAxis * top, 1.0f);

    // Corners are transformed once per text and shared by its copies, which can number 25: twelve
    // for the shadow, twelve for the outline and the face.
    placed_.clear();
    for (const TextLayout::Quad& q : layout_.quads()) {
        placed_.push_back(Vector3(m * Vector4(q.x0, q.y0, 0.0f, 1.0f)));
        placed_.push_back(Vector3(m * Vector4(q.x0, q.y1, 0.0f, 1.0f)));
        placed_.push_back(Vector3(m * Vector4(q.x1, q.y1, 0.0f, 1.0f)));
        placed_.push_back(Vector3(m * Vector4(q.x1, q.y0, 0.0f, 1.0f)));
    }
    // The outline's directions, unit length.
    // Twelve, 30 degrees apart: round enough that a wide outline's corners show no facets.
    constexpr float kC = 0.8660254f;
    static constexpr float kAround[12][2] = {{1, 0},       {kC, 0.5f},  {0.5f, kC},  {0, 1},
                                             {-0.5f, kC},  {-kC, 0.5f}, {-1, 0},     {-kC, -0.5f},
                                             {-0.5f, -kC}, {0, -1},     {0.5f, -kC}, {kC, -0.5f}};
    const float width = text.outlineWidth();
    const Vector2 shadow = text.shadowOffset();
    if (shadow != Vector2(0.0f) && text.shadowColor().a > 0.0f) {
        Color c = text.shadowColor();
        // The offset is in canvas units along the text's own axes, so the shadow scales and turns
        // with the rectangle.
        const Vector3 at = xAxis * shadow.x + yAxis * shadow.y;
        // Four layers of alpha a cover 1 - (1 - a)^4, so a is one minus the fourth root of what
        // the shadow lets through. A shadow of 0.9375 lets through 0.0625, whose fourth root is
        // 0.5, giving copies of 0.5. The cap at 1 keeps the root's argument from going negative.
        if (width > 0.0f) {
            // The outlined shape: where it shows, about four of the copies overlap.
            c.a = 1.0f - std::sqrt(std::sqrt(1.0f - std::min(c.a * color.a, 1.0f)));
            for (const auto& d : kAround)
                PushPlaced(out, at + (xAxis * d[0] + yAxis * d[1]) * width, c);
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
    // The face goes last, because later quads cover earlier ones.
    PushPlaced(out, Vector3(0.0f), color);
}

void InterfacePreparer::PushPlaced(std::vector<QuadVertex>& out, Vector3 offset,
                                   const Color& color) const {
    const auto glyphs = layout_.quads();
    const size_t n = out.size(), count = glyphs.size() * 6;
    // Growing at least to double keeps repeated small appends from reallocating each time: with
    // room for 1000, 990 used and 60 to add, it reserves 2000, not 1050.
    if (out.capacity() < n + count) out.reserve(std::max(n + count, out.capacity() * 2));
    const float mode = static_cast<float>(QuadMode::Glyph);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TextLayout::Quad& q = glyphs[i];
        const Vector3* p = &placed_[i * 4];
        auto at = [&](int k, float u, float w) {
            const Vector3 c = p[k] + offset;
            return QuadVertex{c.x, c.y, c.z, u, w, color.r, color.g, color.b, color.a, mode};
        };
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2.
        const QuadVertex v0 = at(0, q.u0, q.v0), v2 = at(2, q.u1, q.v1);
        out.push_back(v0);
        out.push_back(at(1, q.u0, q.v1));
        out.push_back(v2);
        out.push_back(v0);
        out.push_back(v2);
        out.push_back(at(3, q.u1, q.v0));
    }
}

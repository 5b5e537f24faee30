/*
 * Turns one interface image into vertices appended to the caller's list. AppendImage picks the
 * shape by type and fill, and hands sliced images and partial fills to a helper. The helpers work
 * in fractions of the rectangle, 0 to 1 along its bottom and left edges, and map them to positions
 * through the corners, so a rotated rectangle needs no special case. Sprite coordinates are
 * interpolated in the atlas region alongside.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/QuadGeometry.h"
#include "platform/ui/Image.h"

namespace {

Vector3 Lerp(const Vector3& x, const Vector3& y, float t) {
    return x + (y - x) * t;
}

// The visible span runs from t0 to t1 along the fill axis. At a fill of 0.25, origin 0 gives 0 to
// 0.25 and origin 1 gives 0.75 to 1; any origin other than 1 counts as 0.
void AppendLinearFill(const Image& image, const Vector3 corners[4], const SpriteRegion& region,
                      const Color& color, std::vector<QuadVertex>& out) {
    const float fill = image.fillAmount();
    const bool horizontal = image.fillMethod() == Image::FillMethod::Horizontal;
    const bool fromEnd = image.fillOrigin() == 1;
    const float t0 = fromEnd ? 1.0f - fill : 0.0f, t1 = fromEnd ? 1.0f : fill;
    float uv[4] = {region.u0, region.v0, region.u1, region.v1};
    Vector3 c[4];
    if (horizontal) {
        c[0] = Lerp(corners[0], corners[3], t0);
        c[1] = Lerp(corners[1], corners[2], t0);
        c[2] = Lerp(corners[1], corners[2], t1);
        c[3] = Lerp(corners[0], corners[3], t1);
        // The sprite is cut at the same fractions as the corners, so the fill reveals the picture
        // instead of squeezing it.
        uv[0] = region.u0 + (region.u1 - region.u0) * t0;
        uv[2] = region.u0 + (region.u1 - region.u0) * t1;
    } else {
        c[0] = Lerp(corners[0], corners[1], t0);
        c[1] = Lerp(corners[0], corners[1], t1);
        c[2] = Lerp(corners[3], corners[2], t1);
        c[3] = Lerp(corners[3], corners[2], t0);
        uv[1] = region.v0 + (region.v1 - region.v0) * t0;
        uv[3] = region.v0 + (region.v1 - region.v0) * t1;
    }
    PushQuad(out, c, uv, color, QuadMode::Sprite);
}

void AppendRadialFill(const Image& image, const Vector3 corners[4], const SpriteRegion& region,
                      const Color& color, std::vector<QuadVertex>& out) {
    const float fill = image.fillAmount();
    const Vector3 bl = corners[0], ex = corners[3] - corners[0], ey = corners[1] - corners[0];
    float cx = 0.5f, cy = 0.5f, sweep = 360.0f, startDeg = 90.0f;
    const int origin = image.fillOrigin();
    if (image.fillMethod() == Image::FillMethod::Radial180) {
        sweep = 180.0f;
        const float ox[4] = {0.5f, 0.0f, 0.5f, 1.0f}, oy[4] = {0.0f, 0.5f, 1.0f, 0.5f};
        const float st[4] = {180.0f, 90.0f, 0.0f, 270.0f};
        // The mask keeps any origin inside the four-entry tables: 5 reads entry 1.
        cx = ox[origin & 3];
        cy = oy[origin & 3];
        startDeg = st[origin & 3];
    } else if (image.fillMethod() == Image::FillMethod::Radial90) {
        sweep = 90.0f;
        const float ox[4] = {0.0f, 0.0f, 1.0f, 1.0f}, oy[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float st[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        cx = ox[origin & 3];
        cy = oy[origin & 3];
        startDeg = st[origin & 3];
    } else {
        const float st[4] = {270.0f, 180.0f, 90.0f, 0.0f};  // bottom, right, top, left
        startDeg = st[origin & 3];
    }
    // Angles grow counterclockwise from the rectangle's rightward axis, so clockwise subtracts.
    // Radial180 with origin 0 starts at 180 degrees from the bottom middle and passes the top on
    // its way to 0.
    const float dir = image.fillClockwise() ? -1.0f : 1.0f;
    // A half-filled Radial360 gives 180 / 6 = 30 triangles; a fill of 0.01 needs only 1 and is
    // raised to 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * fill / 6.0f)));
    // The nearest side the ray heads for wins: from the centre at 45 degrees both distances are
    // about 0.707, which lands on the corner (1, 1). The 1e-6 guard skips an axis the ray hardly
    // moves along; from the bottom middle at 180 degrees, a sine rounded just below zero would
    // otherwise make the distance 0 and collapse the ray.
    auto border = [&](float deg) {
        const float rad = glm::radians(deg);
        const float dx = std::cos(rad), dy = std::sin(rad);
        // Distance along the ray to the unit square's border.
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1.0f - cx) / dx);
        if (dx < -1e-6f) t = std::min(t, -cx / dx);
        if (dy > 1e-6f) t = std::min(t, (1.0f - cy) / dy);
        if (dy < -1e-6f) t = std::min(t, -cy / dy);
        return Vector2(cx + dx * t, cy + dy * t);
    };
    auto at = [&](Vector2 f) { return bl + ex * f.x + ey * f.y; };
    auto uvAt = [&](Vector2 f) {
        return Vector2(region.u0 + (region.u1 - region.u0) * f.x,
                       region.v0 + (region.v1 - region.v0) * f.y);
    };
    const Vector2 centre(cx, cy);
    const float sprite = static_cast<float>(QuadMode::Sprite);
    for (int i = 0; i < steps; ++i) {
        // Both ends use one formula, so a triangle's end is the next one's start and no gap opens
        // between them.
        const Vector2 f0 = border(startDeg + dir * sweep * fill * static_cast<float>(i) /
                                                 static_cast<float>(steps));
        const Vector2 f1 = border(startDeg + dir * sweep * fill * static_cast<float>(i + 1) /
                                                 static_cast<float>(steps));
        for (const Vector2& f : {centre, f0, f1}) {
            const Vector3 p = at(f);
            const Vector2 t = uvAt(f);
            out.push_back({p.x, p.y, 0.0f, t.x, t.y, color.r, color.g, color.b, color.a, sprite});
        }
    }
}

void AppendSliced(const Image& image, const Vector3 corners[4], Vector2 size,
                  const SpriteInfo& sprite, const Color& color, std::vector<QuadVertex>& out) {
    // Width and height are divisors below, so an empty rectangle must leave here.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const SpriteBorder& b = sprite.border;
    const float unit = 1.0f / image.pixelsPerUnitMultiplier();
    const float l = static_cast<float>(b.left) * unit, r = static_cast<float>(b.right) * unit;
    const float bo = static_cast<float>(b.bottom) * unit, t = static_cast<float>(b.top) * unit;
    // Corners too large for the rectangle shrink together, keeping their shape.
    float k = 1.0f;
    // Borders of 30 and 30 on a width of 40 give k = 40 / 60: each corner becomes 20 wide, both
    // inner cuts fall at 0.5 and the middle column has no size. The smaller k of the two axes
    // serves both.
    if (l + r > size.x) k = std::min(k, size.x / (l + r));
    if (bo + t > size.y) k = std::min(k, size.y / (bo + t));
    const float fx[4] = {0.0f, l * k / size.x, 1.0f - r * k / size.x, 1.0f};
    const float fy[4] = {0.0f, bo * k / size.y, 1.0f - t * k / size.y, 1.0f};
    const SpriteRegion& g = sprite.region;
    // Atlas cuts use the border in sprite pixels, untouched by k or the multiplier, so a shrunken
    // corner still shows its whole art.
    const float du = (g.u1 - g.u0) / static_cast<float>(sprite.width);
    const float dv = (g.v1 - g.v0) / static_cast<float>(sprite.height);
    const float us[4] = {g.u0, g.u0 + du * static_cast<float>(b.left),
                         g.u1 - du * static_cast<float>(b.right), g.u1};
    const float vs[4] = {g.v0, g.v0 + dv * static_cast<float>(b.bottom),
                         g.v1 - dv * static_cast<float>(b.top), g.v1};
    const Vector3 bl = corners[0], ex = corners[3] - corners[0], ey = corners[1] - corners[0];
    for (int j = 0; j < 3; ++j) {
        if (fy[j + 1] <= fy[j]) continue;
        for (int i = 0; i < 3; ++i) {
            if (fx[i + 1] <= fx[i]) continue;
            const Vector3 c[4] = {bl + ex * fx[i] + ey * fy[j], bl + ex * fx[i] + ey * fy[j + 1],
                                  bl + ex * fx[i + 1] + ey * fy[j + 1],
                                  bl + ex * fx[i + 1] + ey * fy[j]};
            const float uv[4] = {us[i], vs[j], us[i + 1], vs[j + 1]};
            PushQuad(out, c, uv, color, QuadMode::Sprite);
        }
    }
}

}  // namespace

void AppendImage(const Image* image, const Vector3 corners[4], Vector2 size,
                 const SpriteInfo& sprite, const Color& color, std::vector<QuadVertex>& out) {
    const SpriteRegion& region = sprite.region;
    if (image != nullptr && image->type() == Image::Type::Sliced) {
        AppendSliced(*image, corners, size, sprite, color, out);
        return;
    }
    if (image == nullptr || image->type() != Image::Type::Filled || image->fillAmount() >= 1.0f) {
        const float uv[4] = {region.u0, region.v0, region.u1, region.v1};
        PushQuad(out, corners, uv, color, QuadMode::Sprite);
        return;
    }
    // At a fill of 0 the radial path would still emit its minimum of two triangles, both without
    // area.
    if (image->fillAmount() <= 0.0f) return;
    if (image->fillMethod() == Image::FillMethod::Horizontal ||
        image->fillMethod() == Image::FillMethod::Vertical) {
        AppendLinearFill(*image, corners, region, color, out);
        return;
    }
    AppendRadialFill(*image, corners, region, color, out);
}

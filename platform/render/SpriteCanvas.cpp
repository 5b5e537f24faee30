/*
 * Paints shapes by visiting the whole canvas, turning the signed distance at a pixel's centre into
 * coverage and laying the colour over what is there. Painting works on premultiplied colours
 * through Blend; At divides the alpha back out, and CopyTo reads through At to write bytes.
 * UseUnits sets the scale for shapes painted after it, so it belongs before the first one. The Sdf
 * functions at the end supply the distances.
 */
#include "platform/render/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint8_t Byte(float v) {
    // Adding a half before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Alphas below
    // about 0.002 become 0, which CopyTo treats as clear.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::clear()) {}

void SpriteCanvas::UseUnits(float unitsAcross) {
    // A canvas 64 pixels wide with 32 units across gets 2 pixels per unit on both axes. Zero or
    // negative widths leave the scale alone, which keeps the divisions by it valid.
    if (unitsAcross > 0.0f) pixelsPerUnit_ = static_cast<float>(width_) / unitsAcross;
}

// x and y are not checked here, so callers must stay inside the canvas. Half-transparent white
// over opaque black gives 0.5 grey with alpha 0.5 + 1 * 0.5 = 1.
void SpriteCanvas::Blend(int x, int y, const Color& color, float coverage) {
    const float a = color.a * coverage;
    if (a <= 0.0f) return;
    Color& d =
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    const float keep = 1.0f - a;
    d = {color.r * a + d.r * keep, color.g * a + d.g * keep, color.b * a + d.b * keep,
         a + d.a * keep};
}

void SpriteCanvas::Fill(const std::function<float(Vector2)>& distance, const Color& color,
                        float feather) {
    // The ramp is in pixels and at least one wide, so a tiny feather still gives an anti-aliased
    // edge. A feather of 2 units at 4 pixels per unit makes a ramp of 8.
    const float ramp = std::max(feather * pixelsPerUnit_, 1.0f);
    const bool soft = feather > 0.0f;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p((static_cast<float>(x) + 0.5f) / pixelsPerUnit_,
                            (static_cast<float>(y) + 0.5f) / pixelsPerUnit_);
            // The ramp is centred on the edge: coverage is one half at distance 0, full half a
            // ramp inside and none half a ramp outside.
            const float t = 0.5f - distance(p) * pixelsPerUnit_ / ramp;
            Blend(x, y, color, soft ? Smooth(t) : std::clamp(t, 0.0f, 1.0f));
        }
    }
}

void SpriteCanvas::FillShaded(const std::function<float(Vector2)>& distance,
                              const std::function<float(Vector2)>& shade, const Color& color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p((static_cast<float>(x) + 0.5f) / pixelsPerUnit_,
                            (static_cast<float>(y) + 0.5f) / pixelsPerUnit_);
            const float coverage = std::clamp(0.5f - distance(p) * pixelsPerUnit_, 0.0f, 1.0f);
            // shade is called only where the shape has coverage, so it need not handle points well
            // outside it.
            if (coverage > 0.0f) Blend(x, y, color, coverage * std::clamp(shade(p), 0.0f, 1.0f));
        }
    }
}

void SpriteCanvas::Glow(Vector2 centre, float radius, const Color& color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p((static_cast<float>(x) + 0.5f) / pixelsPerUnit_,
                            (static_cast<float>(y) + 0.5f) / pixelsPerUnit_);
            const float t = 1.0f - glm::length(p - centre) / radius;
            // Squaring makes the light fall off faster than a straight line: halfway to the radius
            // the coverage is 0.25.
            if (t > 0.0f) Blend(x, y, color, t * t);
        }
    }
}

Color SpriteCanvas::At(int x, int y) const {
    const Color& c =
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // Returning early avoids dividing by a zero alpha.
    if (c.a <= 0.0f) return Color::clear();
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// The caller must provide room for the whole canvas at (ox, oy), as neither out nor stride is
// checked. Bytes of the target outside that rectangle are left untouched.
void SpriteCanvas::CopyTo(std::span<uint8_t> out, int stride, int ox, int oy) const {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Color c = At(x, y);
            if (Byte(c.a) == 0) {
                // The average colour of the painted neighbours, at no alpha.
                Color sum = Color::clear();
                float n = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        // Neighbours are read from the canvas, not from out, so borrowed colours
                        // do not spread further than one pixel.
                        const Color o = At(nx, ny);
                        if (Byte(o.a) == 0) continue;
                        sum = {sum.r + o.r, sum.g + o.g, sum.b + o.b, 0.0f};
                        n += 1.0f;
                    }
                }
                // With no painted pixel among the neighbours the result is white at zero alpha.
                c = n > 0.0f ? Color(sum.r / n, sum.g / n, sum.b / n, 0.0f)
                             : Color(1.0f, 1.0f, 1.0f, 0.0f);
            }
            const size_t i = (static_cast<size_t>(oy + y) * static_cast<size_t>(stride) +
                              static_cast<size_t>(ox + x)) *
                             4;
            out[i] = Byte(c.r);
            out[i + 1] = Byte(c.g);
            out[i + 2] = Byte(c.b);
            out[i + 3] = Byte(c.a);
        }
    }
}

namespace Sdf {

float Disc(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Ring(Vector2 p, Vector2 centre, float radius, float thickness) {
    // With radius 10 and thickness 4, a point 13 from the centre gives |13 - 10| - 2 = 1, outside;
    // the centre itself gives 8, so the hole is outside too.
    return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f;
}

float RoundedBox(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius) {
    // The corner radius is capped at the smaller half side, so an oversized one yields a capsule
    // or a disc.
    const float r = std::min({cornerRadius, halfSize.x, halfSize.y});
    const Vector2 q = glm::abs(p - centre) - halfSize + Vector2(r);
    // The first term measures outside the inner box, the second inside it. For half sides of 31
    // and a corner of 16, the centre gives q = -15 and so 0 - 15 - 16 = -31.
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // h is how far along a..b the nearest point lies, held to the ends. When both ends coincide it
    // is 0 and the shape is a disc.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - radius;
}

float Polygon(Vector2 p, std::span<const Vector2> v) {
    // Fewer than three points enclose nothing, so the huge distance makes a fill paint nothing.
    if (v.size() < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Crossings of a ray to +x: an odd count is inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // d holds the smallest squared distance, so one root at the end is enough; s has flipped to -1
    // when the point is inside.
    return s * std::sqrt(d);
}

}  // namespace Sdf

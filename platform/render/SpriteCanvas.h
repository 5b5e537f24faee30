#pragma once
// An RGBA image that sprites are painted into, shape by shape, each anti-aliased from its signed
// distance (negative inside): a painter writes an icon as a few discs, rings, rounded boxes,
// capsules and polygons.
//
// Coordinates are the painter's own units with y up and the origin at the bottom-left; by
// default a unit is a pixel, and UseUnits(n) makes the canvas n units wide so that an icon is
// drawn the same at any pixel size. Shapes are laid over what is there (alpha "over"). Colours
// are straight (not premultiplied) when the image is read.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

class SpriteCanvas {
public:
    SpriteCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Makes the canvas `unitsAcross` units wide (and as many units high as its aspect says).
    void UseUnits(float unitsAcross);
    float units() const { return static_cast<float>(width_) / pixelsPerUnit_; }

    // Lays `color` where `distance` is negative; the edge is blurred over `feather` units (0: a
    // pixel, the anti-aliased edge).
    void Fill(const std::function<float(Vector2)>& distance, const Color& color,
              float feather = 0.0f);
    // Lays `color` where `distance` is negative, its alpha multiplied by `shade` there: a
    // gradient or a highlight inside a shape.
    void FillShaded(const std::function<float(Vector2)>& distance,
                    const std::function<float(Vector2)>& shade, const Color& color);
    // A soft round light: full at the centre, fading to nothing at `radius`.
    void Glow(Vector2 centre, float radius, const Color& color);

    // One pixel, straight RGBA; (0, 0) is the bottom-left.
    Color At(int x, int y) const;
    // Writes the image as 8-bit straight RGBA, row 0 at the bottom, into `out` at (x, y) of an
    // image `stride` pixels wide. Clear pixels take the colour of a painted neighbour, so that
    // filtering at a shape's edge does not darken it.
    void CopyTo(std::span<uint8_t> out, int stride, int x, int y) const;

private:
    void Blend(int x, int y, const Color& color, float coverage);

    int width_, height_;
    float pixelsPerUnit_ = 1.0f;
    std::vector<Color> pixels_;  // premultiplied
};

// Signed distances (negative inside) of shapes, in any units.
namespace Sdf {
float Disc(Vector2 p, Vector2 centre, float radius);
// A ring of `radius` to the middle of its band, `thickness` across.
float Ring(Vector2 p, Vector2 centre, float radius, float thickness);
float RoundedBox(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius);
// A capsule: the segment a..b thickened to `radius`.
float Segment(Vector2 p, Vector2 a, Vector2 b, float radius);
// A simple polygon, its points in order (either way round).
float Polygon(Vector2 p, std::span<const Vector2> points);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
}  // namespace Sdf

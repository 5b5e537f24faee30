#pragma once
// An interface image as quads: the whole sprite over its rectangle, or the part a fill shows.
//
// Horizontal and vertical fills cut the rectangle and the sprite's atlas region alike at the fill
// amount, from the side the origin names (0 left or bottom, 1 right or top). Radial fills are a
// fan of triangles from the centre (Radial360), an edge's middle (Radial180) or a corner
// (Radial90) out to the rectangle's border, over fill amount times the sweep, one triangle for
// every 6 degrees or part of them and at least two, clockwise or not as the image says.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/ProceduralTextures.h"

class Image;

// Appends `image` (null: a plain graphic drawn with `region`, unfilled) over `corners`
// (bottom-left, top-left, top-right, bottom-right) in `color`.
void AppendImage(const Image* image, const Vector3 corners[4], const SpriteRegion& region,
                 const Color& color, std::vector<QuadVertex>& out);

#pragma once
// An interface image as quads: the whole sprite over its rectangle, nine slices of it, or the
// part a fill shows.
//
// A sliced image is up to nine quads: the corners keep the sprite's border at its size in canvas
// units (see Image), the edges stretch along, the middle both ways; slices of no size are left
// out.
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
#include "platform/render/SpriteSheet.h"

class Image;

// Appends `image` (null: a plain graphic drawn with `sprite`, unfilled) over `corners`
// (bottom-left, top-left, top-right, bottom-right) in `color`. `size` is the rectangle in canvas
// units, what a sliced image's border is measured against.
void AppendImage(const Image* image, const Vector3 corners[4], Vector2 size,
                 const SpriteInfo& sprite, const Color& color, std::vector<QuadVertex>& out);

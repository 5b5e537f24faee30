#pragma once
// The world-quad stage of a frame: what a camera sees of the world's texts and particles, as
// quads drawn in one go after its meshes.
#include <vector>

#include "platform/render/FrameDescription.h"

class Camera;
class GlyphSource;
class TextLayout;

// Every text the camera's layers show, laid out with `font` in `layout` (its buffers reused):
// the anchor point at the object's position, reading along its right axis, turned round when
// seen from behind so that it never reads mirrored. A line is characterSize * fontSize / 10
// units high, the font's own size counting as 10.
void AppendWorldTexts(const Camera& camera, const GlyphSource& font, TextLayout& layout,
                      std::vector<QuadVertex>& out);
// Every live particle the camera's layers show, tinted by its system's material colour:
// billboards facing the camera, or for mesh particles the mesh's triangles in the particle's
// colour, turned about the vertical by the particle's rotation.
void AppendParticles(const Camera& camera, std::vector<QuadVertex>& out);

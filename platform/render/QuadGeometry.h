#pragma once
// Quads as the frame's vertex list holds them: two triangles of six vertices, shared by the
// world's texts and particles and by the interface.
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/FrameDescription.h"
#include "platform/render/TextLayout.h"

// A quad over `corners` (bottom-left, top-left, top-right, bottom-right) with the atlas
// rectangle `uv` (u0, v0 at the bottom, u1, v1 at the top).
void PushQuad(std::vector<QuadVertex>& out, const Vector3 corners[4], const float uv[4],
              const Color& color, QuadMode mode);
// A laid-out text's glyphs, placed by `toWorld` (from the layout's units to the quads' space).
void PushGlyphs(std::vector<QuadVertex>& out, std::span<const TextLayout::Quad> glyphs,
                const Matrix4x4& toWorld, const Color& color);

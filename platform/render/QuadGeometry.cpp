/*
 * Turns flat rectangles into triangle vertices appended to a list the caller owns. PushGlyphs
 * takes the corners of laid-out glyphs through a matrix and hands them to PushQuad, which writes
 * six vertices a quad.
 */
#include "platform/render/QuadGeometry.h"

#include <algorithm>

// The two triangles, 0-1-2 and 0-2-3, share the diagonal from bottom-left to top-right and run the
// same way round, so both face the same side. Swapping corners in `c` flips that facing and
// mismatches the texture.
void PushQuad(std::vector<QuadVertex>& out, const Vector3 c[4], const float uv[4],
              const Color& color, QuadMode mode) {
    const float m = static_cast<float>(mode);
    const QuadVertex v0{c[0].x,  c[0].y,  c[0].z,  uv[0],   uv[1],
                        color.r, color.g, color.b, color.a, m};
    const QuadVertex v1{c[1].x,  c[1].y,  c[1].z,  uv[0],   uv[3],
                        color.r, color.g, color.b, color.a, m};
    const QuadVertex v2{c[2].x,  c[2].y,  c[2].z,  uv[2],   uv[3],
                        color.r, color.g, color.b, color.a, m};
    const QuadVertex v3{c[3].x,  c[3].y,  c[3].z,  uv[2],   uv[1],
                        color.r, color.g, color.b, color.a, m};
    // Room for the six at once, growing as push_back would; the pushes then never reallocate.
    const size_t n = out.size();
    if (out.capacity() < n + 6) out.reserve(std::max<size_t>(n + 6, out.capacity() * 2));
    out.push_back(v0);
    out.push_back(v1);
    out.push_back(v2);
    out.push_back(v0);
    out.push_back(v2);
    out.push_back(v3);
}

void PushGlyphs(std::vector<QuadVertex>& out, std::span<const TextLayout::Quad> glyphs,
                const Matrix4x4& m, const Color& color) {
    for (const TextLayout::Quad& q : glyphs) {
        // The corners follow PushQuad's order, bottom-left first and then by way of the top, so
        // that u0, v0 lands on x0, y0.
        const Vector3 corners[4] = {Vector3(m * Vector4(q.x0, q.y0, 0.0f, 1.0f)),
                                    Vector3(m * Vector4(q.x0, q.y1, 0.0f, 1.0f)),
                                    Vector3(m * Vector4(q.x1, q.y1, 0.0f, 1.0f)),
                                    Vector3(m * Vector4(q.x1, q.y0, 0.0f, 1.0f))};
        const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
        PushQuad(out, corners, uv, color, QuadMode::Glyph);
    }
}

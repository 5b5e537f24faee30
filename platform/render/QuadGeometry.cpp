#include "platform/render/QuadGeometry.h"

void PushQuad(std::vector<QuadVertex>& out, const Vector3 c[4], const float uv[4],
              const Color& color, QuadMode mode) {
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float vs[4] = {uv[1], uv[3], uv[3], uv[1]};
    const float m = static_cast<float>(mode);
    for (int k : {0, 1, 2, 0, 2, 3}) {
        out.push_back(
            {c[k].x, c[k].y, c[k].z, us[k], vs[k], color.r, color.g, color.b, color.a, m});
    }
}

void PushGlyphs(std::vector<QuadVertex>& out, std::span<const TextLayout::Quad> glyphs,
                const Matrix4x4& m, const Color& color) {
    for (const TextLayout::Quad& q : glyphs) {
        const Vector3 corners[4] = {Vector3(m * Vector4(q.x0, q.y0, 0.0f, 1.0f)),
                                    Vector3(m * Vector4(q.x0, q.y1, 0.0f, 1.0f)),
                                    Vector3(m * Vector4(q.x1, q.y1, 0.0f, 1.0f)),
                                    Vector3(m * Vector4(q.x1, q.y0, 0.0f, 1.0f))};
        const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
        PushQuad(out, corners, uv, color, QuadMode::Glyph);
    }
}

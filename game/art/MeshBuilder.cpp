/*
 * Builds round and boxy solids as vertices and triangles in a MeshBuilder. Capsules, balls and
 * cylinders are reduced to a profile of rings that AddLathe spins around an axis, with FrameAlong
 * supplying the placement for the first two; sweeps and boxes list their own vertices. Index order
 * does not matter here, because MeshBuilder::Triangle flips a triangle that faces against its
 * normals and drops one without area. The normals given to Vertex therefore decide both the
 * shading and which side is the front.
 */
#include "game/art/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

// A surface of revolution around the local y axis, carried into place by `frame`.
void AddLathe(MeshBuilder& out, const Matrix4x4& frame, std::span<const ProfilePoint> profile,
              int sides) {
    // Normals are turned by the frame's upper 3x3 part alone, which is right for rotations; a
    // frame with uneven scale would tilt them off the surface.
    const glm::mat3 turn(frame);
    const auto ringOf = [&](size_t k) {
        const ProfilePoint& p = profile[k];
        const bool pole = p.radius <= 0.0f;
        // A full ring repeats its first position at the end, with u = 1 instead of 0, so the
        // texture does not run backwards across the last slice. With 8 sides a ring has 9
        // vertices, and a pole has 8, the first at u = 0.0625.
        std::vector<uint32_t> ring;
        // A pole has one vertex per slice, each at the slice's middle, so that the uvs stay sane.
        const int count = pole ? sides : sides + 1;
        for (int i = 0; i < count; ++i) {
            const float u =
                (static_cast<float>(i) + (pole ? 0.5f : 0.0f)) / static_cast<float>(sides);
            const float angle = u * 2.0f * Math::kPi;
            const Vector3 radial(std::cos(angle), 0.0f, std::sin(angle));
            const Vector3 local = radial * p.radius + Vector3(0.0f, p.height, 0.0f);
            const Vector3 normal = radial * p.normal.x + Vector3(0.0f, p.normal.y, 0.0f);
            // The profile needs at least two points, or this divides by zero.
            const float v = static_cast<float>(k) / static_cast<float>(profile.size() - 1);
            ring.push_back(
                out.Vertex(Vector3(frame * Vector4(local, 1.0f)), turn * normal, {u, v}));
        }
        return std::pair{ring, pole};
    };

    // Each ring is made once and handed on as the lower ring of the next band, so neighbouring
    // bands share vertices and shade smoothly into each other.
    auto [lower, lowerPole] = ringOf(0);
    for (size_t k = 1; k < profile.size(); ++k) {
        auto [upper, upperPole] = ringOf(k);
        for (int i = 0; i < sides; ++i) {
            const auto s = static_cast<size_t>(i);
            // At most one of the two rings may be a pole: the other is read at s + 1, which for
            // the last slice exists only in a full ring. A profile must therefore not hold two
            // radii of 0 in a row.
            if (lowerPole) {
                out.Triangle(lower[s], upper[s], upper[s + 1]);
            } else if (upperPole) {
                out.Triangle(lower[s], lower[s + 1], upper[s]);
            } else {
                out.Triangle(lower[s], upper[s], upper[s + 1]);
                out.Triangle(lower[s], upper[s + 1], lower[s + 1]);
            }
        }
        lower = std::move(upper);
        lowerPole = upperPole;
    }
}

// A frame at `origin` whose y axis runs along `axis` (the roll around it does not show on a round
// part).
Matrix4x4 FrameAlong(const Vector3& origin, const Vector3& axis) {
    // The axis must not be zero, as it could not be normalized; AddCapsule replaces it beforehand.
    const Vector3 y = glm::normalize(axis);
    // The cross product below shrinks to nothing when both vectors are parallel, so an axis within
    // about 26 degrees of vertical is crossed with forward instead of up.
    const Vector3 reference = std::abs(y.y) < 0.9f ? Math::kUp : Math::kForward;
    const Vector3 x = glm::normalize(glm::cross(y, reference));
    const Vector3 z = glm::cross(x, y);
    Matrix4x4 m(1.0f);
    m[0] = Vector4(x, 0.0f);
    m[1] = Vector4(y, 0.0f);
    m[2] = Vector4(z, 0.0f);
    m[3] = Vector4(origin, 1.0f);
    return m;
}

// A limb from `a` to `b`: a tube with round ends of radius `ra` at `a` and `rb` at `b`.
void AddCapsule(MeshBuilder& out, const Vector3& a, const Vector3& b, float ra, float rb,
                int sides) {
    const float length = glm::length(b - a);
    // The sine and cosine of 45 degrees: each round end is a pole, one ring halfway and the
    // full-width ring. With ra = 0.1 the halfway ring has radius 0.071 and lies 0.071 below `a`.
    // Both radii must be above 0, or neighbouring rings would become poles.
    const float c = std::numbers::sqrt2_v<float> * 0.5f;
    const std::array<ProfilePoint, 6> profile{{
        {0.0f, -ra, {0.0f, -1.0f}},
        {ra * c, -ra * c, {c, -c}},
        {ra, 0.0f, {1.0f, 0.0f}},
        {rb, length, {1.0f, 0.0f}},
        {rb * c, length + rb * c, {c, c}},
        {0.0f, length + rb, {0.0f, 1.0f}},
    }};
    // When the ends coincide there is no direction to follow, so up is used and the two round ends
    // meet as a ball.
    const Vector3 axis = length > 1e-6f ? b - a : Math::kUp;
    AddLathe(out, FrameAlong(a, axis), profile, sides);
}

// A ball around `centre`, its poles along `up`, with `rings` bands from pole to pole.
void AddBall(MeshBuilder& out, const Vector3& centre, const Vector3& up, float radius, int rings,
             int sides) {
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        const float polar = Math::kPi * static_cast<float>(k) / static_cast<float>(rings);
        const Vector2 n(std::sin(polar), -std::cos(polar));
        // The sine of a rounded pi is not exactly 0, so the end radii are set to 0 outright for
        // AddLathe to see poles. `rings` must be at least 2, or the two poles would be neighbours.
        profile.push_back({k == 0 || k == rings ? 0.0f : radius * n.x, radius * n.y, n});
    }
    AddLathe(out, FrameAlong(centre, up), profile, sides);
}

// A tube through `points` (all square to `side`, as a curve in one plane is), radius per point,
// with round ends.
void AddSweep(MeshBuilder& out, std::span<const Vector3> points, std::span<const float> radii,
              const Vector3& side, int sides) {
    const size_t n = points.size();
    std::vector<std::vector<uint32_t>> rings;
    for (size_t k = 0; k < n; ++k) {
        // The direction at a point runs from its predecessor to its successor, and at the ends
        // along the only segment there. At least two points are needed, and neighbours must
        // differ.
        const Vector3 tangent =
            glm::normalize(points[std::min(k + 1, n - 1)] - points[k == 0 ? 0 : k - 1]);
        const Vector3 w = glm::normalize(glm::cross(tangent, side));
        std::vector<uint32_t> ring;
        for (int i = 0; i <= sides; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(sides);
            const float angle = u * 2.0f * Math::kPi;
            // `side` is used as it comes, so it must have unit length; otherwise the tube would be
            // flattened or stretched along it.
            const Vector3 radial = side * std::cos(angle) + w * std::sin(angle);
            ring.push_back(out.Vertex(points[k] + radial * radii[k], radial,
                                      {u, static_cast<float>(k) / static_cast<float>(n - 1)}));
        }
        rings.push_back(std::move(ring));
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        for (size_t i = 0; i < static_cast<size_t>(sides); ++i) {
            out.Triangle(rings[k][i], rings[k + 1][i], rings[k + 1][i + 1]);
            out.Triangle(rings[k][i], rings[k + 1][i + 1], rings[k][i + 1]);
        }
    }
    // Round-ish ends: a tip a radius beyond each end.
    for (const bool start : {true, false}) {
        const size_t k = start ? 0 : n - 1;
        const Vector3 outward =
            glm::normalize(start ? points[0] - points[1] : points[n - 1] - points[n - 2]);
        const uint32_t tip =
            out.Vertex(points[k] + outward * radii[k], outward, {0.5f, start ? 0.0f : 1.0f});
        // The end ring's vertices are reused with their outward normals, so the shading bends
        // gradually towards the tip.
        for (size_t i = 0; i < static_cast<size_t>(sides); ++i)
            out.Triangle(rings[k][i], rings[k][i + 1], tip);
    }
}

// Corners come from multiplying axis by half size, component by component. For size (2, 4, 6) the
// right face has its middle 1 along x and reaches 2 up and down and 3 forward and back.
void AddBox(MeshBuilder& out, const Matrix4x4& frame, const Vector3& size, const Vector3& centre) {
    const glm::mat3 turn(frame);
    const Vector3 half = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {Math::kRight, Math::kUp, Math::kForward},
        {-Math::kRight, Math::kUp, Math::kForward},
        {Math::kUp, Math::kRight, Math::kForward},
        {-Math::kUp, Math::kRight, Math::kForward},
        {Math::kForward, Math::kRight, Math::kUp},
        {-Math::kForward, Math::kRight, Math::kUp},
    }};
    for (const auto& [n, a, b] : faces) {
        const Vector3 middle = centre + n * half;
        const Vector3 da = a * half;
        const Vector3 db = b * half;
        const Vector3 normal = turn * n;
        const auto at = [&](float sa, float sb, Vector2 uv) {
            return out.Vertex(Vector3(frame * Vector4(middle + da * sa + db * sb, 1.0f)), normal,
                              uv);
        };
        // The four corners go round the face in order, so the two triangles share the diagonal v0
        // to v2 and cover it without overlap.
        const uint32_t v0 = at(-1.0f, -1.0f, {0.0f, 0.0f});
        const uint32_t v1 = at(1.0f, -1.0f, {1.0f, 0.0f});
        const uint32_t v2 = at(1.0f, 1.0f, {1.0f, 1.0f});
        const uint32_t v3 = at(-1.0f, 1.0f, {0.0f, 1.0f});
        out.Triangle(v0, v1, v2);
        out.Triangle(v0, v2, v3);
    }
}

// Three separate lathes, so the rim has its own vertices for side and cap. A single profile would
// share them and blur the sharp edge. Each cap is a pole joined to one ring.
void AddCylinder(MeshBuilder& out, const Matrix4x4& frame, float radius, float height, int sides) {
    const std::array<ProfilePoint, 2> side{{
        {radius, 0.0f, {1.0f, 0.0f}},
        {radius, height, {1.0f, 0.0f}},
    }};
    AddLathe(out, frame, side, sides);
    const std::array<ProfilePoint, 2> bottom{{
        {0.0f, 0.0f, {0.0f, -1.0f}},
        {radius, 0.0f, {0.0f, -1.0f}},
    }};
    AddLathe(out, frame, bottom, sides);
    const std::array<ProfilePoint, 2> top{{
        {radius, height, {0.0f, 1.0f}},
        {0.0f, height, {0.0f, 1.0f}},
    }};
    AddLathe(out, frame, top, sides);
}

#pragma once
// An axis-aligned box: what meshes, renderers and colliders report as their extent.
#include "platform/math/MathTypes.h"

// A centre and half the size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vector3& middle, const Vector3& fullSize)
        : center(middle), extents(fullSize * 0.5f) {}
    static Bounds FromMinMax(const Vector3& lowest, const Vector3& highest) {
        return Bounds((lowest + highest) * 0.5f, highest - lowest);
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lowest, const Vector3& highest) {
        *this = FromMinMax(lowest, highest);
    }

    // Grows the box just enough to hold the point (or the other box).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The axis-aligned box around this box carried by `matrix` (a local box into world space).
    Bounds Transformed(const Matrix4x4& matrix) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

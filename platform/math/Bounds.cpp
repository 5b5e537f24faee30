#include "platform/math/Bounds.h"

#include <cmath>

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(other.center - center);
    const Vector3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // The centre moves with the matrix; the half-size is the absolute matrix applied to the
    // half-size, which is the tightest axis-aligned box around the moved box.
    Bounds out;
    out.center = Vector3(matrix * Vector4(center, 1.0f));
    const glm::mat3 m(matrix);
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y +
                           std::abs(m[2][row]) * extents.z;
    }
    return out;
}

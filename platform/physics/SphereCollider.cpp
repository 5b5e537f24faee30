/*
 * Keeps a sphere's local centre and radius finite by refusing bad values, and turns them into a
 * world-space shape on request.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/physics/internal/Shapes.h"

void SphereCollider::SetCenter(const Vector3& center) {
    // One sum tests all three: a NaN or infinity in any component survives the addition.
    if (!std::isfinite(center.x + center.y + center.z)) {
        Debug::LogWarning("SphereCollider.center: ignoring a non-finite centre on '" + name() +
                          "'");
        return;
    }
    center_ = center;
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogWarning("SphereCollider.radius: ignoring radius " + std::to_string(radius) +
                          " on '" + name() + "'");
        return;
    }
    radius_ = radius;
}

void SphereCollider::BuildWorldShape(const Matrix4x4& m, detail::WorldShape& out) const {
    // Column lengths are the axis scales: 1, 3 and 2 turn radius 0.5 into 1.5.
    const float scale = std::max(glm::length(Vector3(m[0])),
                                 std::max(glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))));
    out.type = detail::ShapeType::Sphere;
    // The w of 1 lets the translation apply.
    out.center = Vector3(m * Vector4(center_, 1.0f));
    out.radius = radius_ * scale;
}

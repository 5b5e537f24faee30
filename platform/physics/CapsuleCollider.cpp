/*
 * Guards a capsule's local settings and turns them into a world-space segment with a radius. A
 * setter given a bad value warns and keeps the old one, so BuildWorldShape can rely on a radius
 * and height that are not negative and on a valid axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/physics/internal/Shapes.h"

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x + center.y + center.z)) {
        Debug::LogWarning("CapsuleCollider.center: ignoring a non-finite centre on '" + name() +
                          "'");
        return;
    }
    center_ = center;
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogWarning("CapsuleCollider.radius: ignoring radius " + std::to_string(radius) +
                          " on '" + name() + "'");
        return;
    }
    radius_ = radius;
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Debug::LogWarning("CapsuleCollider.height: ignoring height " + std::to_string(height) +
                          " on '" + name() + "'");
        return;
    }
    height_ = height;
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis later picks a matrix column; 3 would read the translation instead.
    if (axis < 0 || axis > 2) {
        Debug::LogWarning("CapsuleCollider.direction: " + std::to_string(axis) +
                          " is not an axis (0 x, 1 y, 2 z) on '" + name() + "'");
        return;
    }
    direction_ = axis;
}

void CapsuleCollider::BuildWorldShape(const Matrix4x4& m, detail::WorldShape& out) const {
    const Vector3 along(m[direction_]);
    const float alongScale = glm::length(along);
    float sideScale = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != direction_) sideScale = std::max(sideScale, glm::length(Vector3(m[i])));
    }
    out.type = detail::ShapeType::Capsule;
    out.center = Vector3(m * Vector4(center_, 1.0f));
    out.radius = radius_ * sideScale;
    // An axis scaled to zero has no direction to divide out, so up stands in; the segment then has
    // next to no length.
    out.axis = alongScale > 1e-12f ? along / alongScale : Vector3(0.0f, 1.0f, 0.0f);
    // Height includes both caps, so the radius comes off each half: height 2 and radius 0.5 leave
    // 0.5 at scale 1. With the sides scaled by 2 the radius is 1, nothing is left, and the shape
    // is a sphere.
    out.halfLength = std::max(0.5f * height_ * alongScale - out.radius, 0.0f);
}

/*
 * Checks and stores a box's local centre and size, then turns them into an oriented world-space
 * box with the object's scale folded into the half-extents.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/physics/internal/Shapes.h"

void BoxCollider::SetCenter(const Vector3& center) {
    // An infinity or NaN in any component survives the sum (opposite infinities give NaN), so one
    // test covers all three.
    if (!std::isfinite(center.x + center.y + center.z)) {
        Debug::LogWarning("BoxCollider.center: ignoring a non-finite centre on '" + name() + "'");
        return;
    }
    center_ = center;
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!std::isfinite(size.x + size.y + size.z)) {
        Debug::LogWarning("BoxCollider.size: ignoring a non-finite size on '" + name() + "'");
        return;
    }
    if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
        Debug::LogWarning("BoxCollider.size: negative sizes are taken as positive on '" + name() +
                          "'");
    size_ = glm::abs(size);
}

void BoxCollider::BuildWorldShape(const Matrix4x4& m, detail::WorldShape& out) const {
    out.type = detail::ShapeType::Box;
    out.center = Vector3(m * Vector4(center_, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const Vector3 column(m[i]);
        const float length = glm::length(column);
        // A zero scale flattens the box along that axis; any unit axis then describes it.
        out.rotation[i] = length > 1e-12f ? column / length : Vector3(i == 0, i == 1, i == 2);
        // The column's length is the scale on that axis: size 2 at scale 3 gives a half-extent of
        // 3.
        out.halfExtents[i] = 0.5f * size_[i] * length;
    }
    // Exact comparison: a small turn or a mirrored axis already counts as not aligned.
    out.axisAligned = out.rotation == glm::mat3(1.0f);
}

#pragma once
// A capsule around `center`: `height` is the whole length from cap to cap along the local axis
// `direction` (0 x, 1 y, 2 z); a height below twice the radius makes it a sphere. The radius
// follows the larger scale of the two other axes.
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Axes other than 0, 1 and 2 are refused with a warning.
    void SetDirection(int axis);

    void BuildWorldShape(const Matrix4x4& localToWorld, detail::WorldShape& out) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

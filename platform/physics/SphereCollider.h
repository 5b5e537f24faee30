#pragma once
// A sphere around `center` (in the object's local space). Under a non-uniform scale the radius
// follows the largest axis, as in the common engines.
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    // A negative or non-finite radius is refused with a warning.
    void SetRadius(float radius);

    void BuildWorldShape(const Matrix4x4& localToWorld, detail::WorldShape& out) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

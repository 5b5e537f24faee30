#pragma once
// A box of `size` around `center`, along the object's axes, scaled with the object.
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    // Negative sizes are taken as their magnitude, with a warning; non-finite ones are refused.
    void SetSize(const Vector3& size);

    void BuildWorldShape(const Matrix4x4& localToWorld, detail::WorldShape& out) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

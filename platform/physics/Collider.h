#pragma once
// The shape of an object for physics: the base of SphereCollider, BoxCollider and
// CapsuleCollider.
//
// A collider takes part in physics while it is enabled and its object is active. It belongs to
// the nearest Rigidbody on its own object or above it (moving with that body), or to none (a
// static collider, which only ever stands in the way). The object's layer decides what it meets
// (Physics::IgnoreLayerCollision); the object's scale applies to its shape. A trigger never
// pushes anything; it reports OnTriggerEnter / OnTriggerExit instead, when at least one of the
// two colliders has a body. Switching a collider off while it is inside a trigger ends the
// contact without an OnTriggerExit, as the common engines do; switched on again inside, it enters
// afresh.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/Physics.h"

class Rigidbody;

namespace detail {
struct WorldShape;
class PhysicsWorld;

// Which body a collider belongs to, as the world last worked it out. A copy works it out anew.
struct BodyLink {
    Ref<Rigidbody> body;
    Ref<Transform> parent;  // the parent seen then: re-parenting can change the body
    bool hasBody = false;
    bool dirty = true;

    BodyLink() = default;
    BodyLink(const BodyLink&) {}
    BodyLink& operator=(const BodyLink&) { return *this; }
};
}  // namespace detail

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // The body this collider moves with: the nearest enabled Rigidbody of an active object,
    // on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape as its transform stands now.
    Bounds bounds() const;
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;

    // The collider in world space under the object's local-to-world matrix.
    virtual void BuildWorldShape(const Matrix4x4& localToWorld, detail::WorldShape& out) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

private:
    friend class detail::PhysicsWorld;
    bool isTrigger_ = false;
    detail::WorldIndex index_;
    mutable detail::BodyLink link_;
};

#pragma once
// What a collider hears about a contact that has just begun (OnCollisionEnter). Everything is
// seen from the receiver: `collider`, `rigidbody`, `gameObject` and `transform` are the other
// side's; the contact normal points from the other collider towards the receiver (the way the
// receiver is pushed); the relative velocity is the receiver's velocity minus the other's, as
// the bodies moved just before the contact was resolved. The pointers are good for the call.
#include "platform/math/MathTypes.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace detail {
class PhysicsWorld;
}

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    Collider* collider() const { return contact_.otherCollider; }
    Rigidbody* rigidbody() const { return rigidbody_; }
    GameObject* gameObject() const;
    Transform* transform() const;
    const Vector3& relativeVelocity() const { return relativeVelocity_; }
    // The impulse the contact gave the receiver during the step that found it.
    const Vector3& impulse() const { return impulse_; }

    // One contact point per touching pair.
    int contactCount() const { return 1; }
    const ContactPoint& GetContact(int /*index*/) const { return contact_; }

private:
    friend class detail::PhysicsWorld;
    ContactPoint contact_;
    Rigidbody* rigidbody_ = nullptr;
    Vector3 relativeVelocity_{0.0f};
    Vector3 impulse_{0.0f};
};

#pragma once
// A body that physics moves: under gravity and forces, pushed out of what it touches.
//
// The pose lives in the Transform: each step reads it (so moving the Transform by hand teleports
// the body) and writes the result back. A dynamic body is pushed by contacts and pushes others; a
// kinematic one moves only where it is told (MovePosition, or its Transform) and is never pushed,
// while dynamic bodies still give way to it. Contacts never make a body spin: rotation changes
// only through the Transform, MoveRotation or an angular velocity set by the game, so the
// rotation constraints only stop the angular velocity about their axes. Angles are in degrees.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/Physics.h"

namespace detail {
class PhysicsWorld;
}

enum class ForceMode {
    Force,          // a force over the step: velocity += force / mass * step
    Acceleration,   // the same, ignoring mass: velocity += acceleration * step
    Impulse,        // at once: velocity += impulse / mass
    VelocityChange  // at once, ignoring mass: velocity += change
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    // Masses must be positive and finite; others are refused with a warning.
    void SetMass(float mass);
    // Linear damping: the velocity falls by about e^(-drag * seconds) (it is divided by
    // 1 + drag * h at every substep h of a step).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);

    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity);
    // Degrees per second about each world axis.
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& degreesPerSecond);

    // The world pose; setting it teleports the body (its Transform) at once.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);

    // Moves the body to `position` during the next step. A kinematic body gets there with the
    // velocity that takes it there, pushing dynamic bodies on its way; a dynamic one is placed.
    void MovePosition(const Vector3& position);
    // Turns the body to `rotation` at the next step.
    void MoveRotation(const Quaternion& rotation);

    // Forces add up until the next step, which applies and forgets them. Kinematic bodies
    // ignore them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    // Pending until the next step: accelerations over the step and instant velocity changes.
    Vector3 acceleration_{0.0f};
    Vector3 velocityChange_{0.0f};
    Vector3 moveTarget_{0.0f};
    Quaternion rotationTarget_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMoveTarget_ = false;
    bool hasRotationTarget_ = false;
    detail::WorldIndex index_;
};

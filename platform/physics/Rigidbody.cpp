/*
 * The game-facing side of a body: setters check their input and store it, and the physics world
 * consumes it at its next step. Pose setters act on the Transform at once, whereas move targets
 * and forces wait in pending fields that the step reads and clears. Enabling the component
 * registers it with the world and disabling it takes it out, so pending input on a disabled body
 * is not consumed.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

using Math::Finite;

// Returns true when the caller must stop, so each setter can warn and leave its state unchanged in
// one line.
bool Refuse(const Rigidbody& body, const char* what, bool ok) {
    if (!ok) {
        Debug::LogWarning(std::string("Rigidbody.") + what + ": ignoring a non-finite value on '" +
                          body.name() + "'");
    }
    return !ok;
}

}  // namespace

void Rigidbody::SetMass(float mass) {
    // Zero has to be refused because both AddForce and the step divide by the mass.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogWarning("Rigidbody.mass: a mass must be positive; keeping " +
                          std::to_string(mass_) + " on '" + name() + "'");
        return;
    }
    mass_ = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Debug::LogWarning("Rigidbody.drag: a drag must be zero or more; keeping " +
                          std::to_string(drag_) + " on '" + name() + "'");
        return;
    }
    drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Debug::LogWarning("Rigidbody.angularDrag: a drag must be zero or more; keeping " +
                          std::to_string(angularDrag_) + " on '" + name() + "'");
        return;
    }
    angularDrag_ = drag;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Drops any bits outside the known flags.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
}

bool Rigidbody::freezeRotation() const {
    // True only when all three rotation axes are frozen; one or two give false.
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Strips the rotation bits and keeps the position ones. With FreezePositionX (2) set, freezing
    // gives 2 + 112 = 114, and unfreezing returns to 2.
    const auto rest = static_cast<RigidbodyConstraints>(
        static_cast<uint32_t>(constraints_) &
        ~static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation));
    constraints_ = freeze ? rest | RigidbodyConstraints::FreezeRotation : rest;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (Refuse(*this, "velocity", Finite(velocity))) return;
    velocity_ = velocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    if (Refuse(*this, "angularVelocity", Finite(degreesPerSecond))) return;
    angularVelocity_ = degreesPerSecond;
}

Vector3 Rigidbody::position() const {
    return gameObject()->transform()->position();
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (Refuse(*this, "position", Finite(position))) return;
    gameObject()->transform()->SetPosition(position);
    // Drops a pending MovePosition, which would otherwise pull the body away from its new place at
    // the next step.
    hasMoveTarget_ = false;
}

Quaternion Rigidbody::rotation() const {
    return gameObject()->transform()->rotation();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    gameObject()->transform()->SetRotation(rotation);
    // Likewise cancels a pending MoveRotation.
    hasRotationTarget_ = false;
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (Refuse(*this, "MovePosition", Finite(position))) return;
    moveTarget_ = position;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // Normalized because rotations are expected to have unit length. A second call before the step
    // replaces the first.
    rotationTarget_ = glm::normalize(rotation);
    hasRotationTarget_ = true;
}

// Mass is applied now, so a later SetMass does not change forces already added. With mass 2, a
// Force of 10 adds an acceleration of 5, worth 0.1 of velocity over a 0.02 step, while an Impulse
// of 10 adds 5 at once.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Refuse(*this, "AddForce", Finite(force))) return;
    switch (mode) {
        case ForceMode::Force:
            acceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocityChange_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    if (detail::PhysicsWorld* world = detail::PhysicsWorld::Get()) world->AddBody(this);
}

void Rigidbody::OnDisable() {
    // Colliders may still have this body cached; ResolveBody sees its cleared index and searches
    // again.
    if (detail::PhysicsWorld* world = detail::PhysicsWorld::Current()) world->RemoveBody(this);
}

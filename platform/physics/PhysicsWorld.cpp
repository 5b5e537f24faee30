// The world of a boot and its step: registration of bodies and colliders, the order of the
// stages, reading the bodies in and writing them back. The stages themselves: BroadPhase.cpp,
// NarrowPhase.cpp, ContactSolver.cpp, ContactEvents.cpp; queries: Queries.cpp.
#include "platform/physics/internal/PhysicsWorld.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace detail {

// ---------------------------------------------------------------------------------------------
// The world of a boot.

PhysicsWorld::PhysicsWorld() {
    // Hooks the world into the fixed-step phase, so each run of that phase advances it by one
    // fixed delta.
    BootService<PhysicsWorld>::AddSystem(
        Engine::Phase::FixedStep, [](PhysicsWorld& world) { world.Step(Time::fixedDeltaTime()); });
}

// ---------------------------------------------------------------------------------------------
// Registration.

void PhysicsWorld::AddBody(Rigidbody* body) {
    // A valid index means the body is already in the list, which makes a second call harmless.
    if (body->index_.valid()) return;
    body->index_.value = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back({body});
    // Colliders at or below the body may belong to it now.
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true))
        c->link_.dirty = true;
}

// Removal in constant time: the last record moves into the gap and its body learns the new index.
// Order in bodies_ is therefore not stable. The removed body's index is cleared last, because when
// it is itself the last record the swap writes a valid index back into it.
void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (!body->index_.valid()) return;
    const uint32_t i = body->index_.value;
    bodies_[i] = bodies_.back();
    bodies_[i].rigidbody->index_.value = i;
    bodies_.pop_back();
    body->index_.value = WorldIndex::kNone;
}

// A slot is a collider's lasting identity, while its dense index changes as others are removed.
// Reused slots keep the generation that RemoveCollider raised, so keys made for the former owner
// no longer match; fresh slots start at generation 1.
uint32_t PhysicsWorld::AllocateSlot() {
    if (!freeSlots_.empty()) {
        const uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    const auto slot = static_cast<uint32_t>(slotGeneration_.size());
    slotGeneration_.push_back(1);
    slotDense_.push_back(WorldIndex::kNone);
    slotRememberedBegin_.push_back(0);
    slotRememberedCount_.push_back(0);
    return slot;
}

void PhysicsWorld::AddCollider(Collider* collider) {
    if (collider->index_.valid()) return;
    const uint32_t slot = AllocateSlot();
    const auto dense = static_cast<uint32_t>(colliders_.size());
    collider->index_.value = dense;
    collider->link_.dirty = true;
    colliders_.push_back({collider, slot, 0.0f, WorldShape{}});
    slotDense_[slot] = dense;
    slotRememberedCount_[slot] = 0;
    // The query index does not hold this collider yet, so queries test it from this list. The key
    // packs the slot above the generation: slot 5 at generation 2 gives 0x0000000500000002.
    pendingQuery_.push_back(uint64_t{slot} << 32 | slotGeneration_[slot]);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    if (!collider->index_.valid()) return;
    const uint32_t dense = collider->index_.value;
    const uint32_t slot = colliders_[dense].slot;
    // The new generation makes every remembered pair with this collider a stranger: its contacts
    // end without an exit call, and a collider that comes back enters afresh.
    ++slotGeneration_[slot];
    slotDense_[slot] = WorldIndex::kNone;
    slotRememberedCount_[slot] = 0;
    freeSlots_.push_back(slot);
    // Fills the gap with the last record, then repairs both links to it: the collider's own index
    // and the slot's dense entry. Missing either would make later lookups reach the wrong
    // collider.
    colliders_[dense] = colliders_.back();
    colliders_[dense].collider->index_.value = dense;
    slotDense_[colliders_[dense].slot] = dense;
    colliders_.pop_back();
    collider->index_.value = WorldIndex::kNone;
}

// Finds the registered body that owns a collider, caching the answer in the collider's link. The
// cache holds while the link is clean and the direct parent is the same.
Rigidbody* PhysicsWorld::ResolveBody(const Collider* collider) {
    Transform* t = collider->gameObject()->transform();
    Transform* parent = t->parent();
    BodyLink& link = collider->link_;
    if (!link.dirty && link.parent.Get() == parent) {
        // hasBody tells a remembered "no body" from a body that has since gone: the first is a
        // final answer, the second falls through to a new search.
        if (!link.hasBody) return nullptr;
        Rigidbody* b = link.body.Get();
        if (b != nullptr && b->index_.valid()) return b;
    }
    Rigidbody* found = nullptr;
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies without a
    // valid index are passed over, and a registered one higher up can take the collider.
    for (Transform* x = t; x != nullptr && found == nullptr; x = x->parent()) {
        for (const auto& c : x->gameObject()->components()) {
            auto* b = dynamic_cast<Rigidbody*>(c.get());
            if (b != nullptr && b->index_.valid()) {
                found = b;
                break;
            }
        }
    }
    link.body = found;
    link.parent = parent;
    link.hasBody = found != nullptr;
    link.dirty = false;
    return found;
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps;
    // velocities to a move target are divided by dt later.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const PhysicsSettings& settings = PhysicsSettings::Read();
    events_.clear();
    stats_.triggerPairs = 0;
    // The stages depend on this order: bodies and colliders are read in before candidates are
    // sought, contacts are built before solving, and poses are written back before the query boxes
    // follow. Deliver comes last, when poses, boxes and stats are up to date.
    GatherBodies(dt, settings.gravity);
    GatherColliders();
    FindCandidates(settings);
    BuildContacts();
    Solve(dt);
    WriteBack(dt);
    FinishTriggers();
    FinishContacts();
    PrepareQueries();
    ++stats_.steps;
    stats_.candidates = static_cast<uint32_t>(candidates_.size());
    stats_.contacts = 0;
    for (const auto& list : coloured_)
        stats_.contacts += static_cast<uint32_t>(list.size());
    stats_.bodies = static_cast<uint32_t>(bodies_.size());
    stats_.colliders = static_cast<uint32_t>(colliders_.size());
    stats_.cellSize = kCellFactor * typicalExtent_;
    Deliver();
}

void PhysicsWorld::GatherBodies(float dt, const Vector3& gravity) {
    const size_t n = bodies_.size();
    // One entry more than there are bodies: index n stands for the static world, so code can look
    // up any body index without a special case.
    solverBodies_.resize(n + 1);
    solverExtra_.resize(n + 1);
    motion_.resize(n + 1);
    position_.resize(n + 1);
    startVelocity_.resize(n + 1);
    kinematic_.resize(n + 1);
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(i, n, [this](size_t j) { return bodies_[j].rigidbody; });
        Rigidbody* rb = bodies_[i].rigidbody;
        Transform* t = rb->gameObject()->transform();
        // Must come before the position is read below, so the step starts from the new place and
        // the jump adds no velocity.
        if (!rb->isKinematic_ && rb->hasMoveTarget_) {
            t->SetPosition(rb->moveTarget_);  // a dynamic body is placed, not driven
            rb->hasMoveTarget_ = false;
        }
        const Vector3 p = t->position();
        SolverBody& b = solverBodies_[i];
        SolverExtra& x = solverExtra_[i];
        b = SolverBody{};
        x = SolverExtra{};
        Vector3 velocity(0.0f), pull(0.0f);
        if (rb->isKinematic_) {
            // The velocity that covers the gap in exactly one step: 1 unit away with dt 0.02 gives
            // 50 units per second. With no target it stays zero, whatever velocity_ holds.
            if (rb->hasMoveTarget_) velocity = (rb->moveTarget_ - p) / dt;
            rb->hasMoveTarget_ = false;
            kinematic_[i] = 1;
        } else {
            // Instant changes join the velocity here, while accelerations go to the solver
            // separately in the extra data.
            velocity = rb->velocity_ + rb->velocityChange_;
            pull = rb->useGravity_ ? rb->acceleration_ + gravity : rb->acceleration_;
            b.w = 1.0f / rb->mass_;
            x.damping = rb->drag_;
            const RigidbodyConstraints c = rb->constraints_;
            for (int axis = 0; axis < 3; ++axis) {
                // Shifting the X flag walks the axes: for axis 2, bit 1 moves to bit 3, which is
                // FreezePositionZ. The solver's own frozen mask counts from bit 0 instead.
                const auto flag = static_cast<RigidbodyConstraints>(
                    static_cast<uint32_t>(RigidbodyConstraints::FreezePositionX) << axis);
                if (HasAny(c, flag)) {
                    // Clears both speed and pull, so neither earlier motion nor gravity enters the
                    // step along a frozen axis.
                    velocity[axis] = pull[axis] = 0.0f;
                    b.frozen |= 1u << axis;
                }
            }
            if (!Finite(velocity) || !Finite(p)) {
                Debug::LogError("Rigidbody on '" + rb->name() +
                                "' reached a non-finite state; it is stopped");
                velocity = Vector3(0.0f);
            }
            kinematic_[i] = 0;
        }
        b.SetVelocity(velocity);
        startVelocity_[i] = velocity;
        x.gx = pull.x;
        x.gy = pull.y;
        x.gz = pull.z;
        // Cleared for kinematic bodies too, so forces added while kinematic do not burst out when
        // the body turns dynamic.
        rb->acceleration_ = Vector3(0.0f);
        rb->velocityChange_ = Vector3(0.0f);
        position_[i] = p;
        // Reads the velocity and pull stored just above, so it has to follow them.
        Reach(static_cast<uint32_t>(i), dt);
    }
    // The last entry is the static world: it never moves and nothing moves it.
    solverBodies_[n] = SolverBody{};
    solverExtra_[n] = SolverExtra{};
    motion_[n] = Motion{};
    position_[n] = Vector3(0.0f);
    startVelocity_[n] = Vector3(0.0f);
    kinematic_[n] = 1;
}

// Where a body may get within the step: its velocity carries it (travel), and its acceleration
// a little further (reach). A body pressed into a crowd is accelerated hard and goes nowhere, so
// the acceleration's share is bounded: what a body gains beyond it sinks in for a step before
// its contact is found, and the contact then pushes it out.
void PhysicsWorld::Reach(uint32_t body, float dt) {
    const SolverExtra& x = solverExtra_[body];
    // Acceleration times dt squared is a distance: 10 units per second squared at dt 0.02 gives
    // 0.004 units, before the cap below.
    const float accelerated = glm::length(Vector3(x.gx, x.gy, x.gz)) * dt * dt;
    motion_[body].travel = solverBodies_[body].velocity() * dt;
    motion_[body].reach = std::min(accelerated, kAccelerationReach);
}

// Positions are the gathered start plus the solved displacement, so a Transform moved between
// GatherBodies and here would be overwritten for a dynamic body. A kinematic body that did not
// move is left untouched, and its velocity_ is not updated.
void PhysicsWorld::WriteBack(float dt) {
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        Rigidbody* rb = bodies_[i].rigidbody;
        Transform* t = rb->gameObject()->transform();
        const Vector3 d = solverBodies_[i].displacement();
        if (kinematic_[i] == 0) {
            t->SetPosition(position_[i] + d);
            rb->velocity_ = solverBodies_[i].velocity();
        } else if (d != Vector3(0.0f)) {
            t->SetPosition(position_[i] + d);
        }
        // A requested rotation replaces the spin for this step and applies to kinematic bodies as
        // well; the angular velocity itself is kept for the next step.
        if (rb->hasRotationTarget_) {
            t->SetRotation(rb->rotationTarget_);
            rb->hasRotationTarget_ = false;
        } else if (kinematic_[i] == 0 && rb->angularVelocity_ != Vector3(0.0f)) {
            Vector3 spin = rb->angularVelocity_;
            const RigidbodyConstraints c = rb->constraints_;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationX)) spin.x = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationY)) spin.y = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationZ)) spin.z = 0.0f;
            // Dividing by a value of at least 1 can slow the spin but never reverse it, however
            // large the drag. With drag 0.05 and dt 0.02 the divisor is 1.001.
            spin /= 1.0f + rb->angularDrag_ * dt;
            rb->angularVelocity_ = spin;
            const float rate = glm::length(spin);
            // The spin's length is the rate in degrees and its direction the axis, so 90 degrees
            // per second at dt 0.02 turns 1.8 degrees. Tiny rates are skipped because the axis
            // comes from dividing by the rate. Multiplying on the left turns about world axes.
            if (rate > 1e-6f)
                t->SetRotation(Math::AngleAxis(rate * dt, spin / rate) * t->rotation());
        }
    }
}

}  // namespace detail

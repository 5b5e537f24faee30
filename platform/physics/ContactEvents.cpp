// Contact events: how each pair ended the step (trigger pairs judged where the bodies got to,
// contacts by their separation after the solve), and the delivery of OnTriggerEnter / Exit and
// OnCollisionEnter after the step.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace detail {

void PhysicsWorld::FinishTriggers() {
    const auto none = static_cast<uint32_t>(bodies_.size());
    auto moved = [&](uint32_t collider) {
        WorldShape shape = colliders_[collider].shape;
        const uint32_t body = info_[collider].body;
        if (body != none) shape.center += solverBodies_[body].displacement();
        return shape;
    };
    for (const PendingTrigger& t : triggers_) {
        ShapeContact contact;
        const bool overlapping = CollideShapes(moved(t.a), moved(t.b), 0.0f, contact);
        const bool was = (t.before & kOverlapping) != 0;
        if (overlapping) {
            ++stats_.triggerPairs;
            rememberedNext_[t.remembered].flags = kOverlapping;
            if (!was) PushEvent(EventKind::TriggerEnter, t.a, t.b);
        } else if (was) {
            PushEvent(EventKind::TriggerExit, t.a, t.b);
        }
    }
}

void PhysicsWorld::FinishContacts() {
    for (int k = 0; k < kLists; ++k) {
        const auto& list = coloured_[k];
        const auto& cold = colouredCold_[k];
        const auto& sums = stepImpulse_[k];
        for (size_t i = 0; i < list.size(); ++i)
            FinishContact(list[i], cold[i], sums[i]);
    }
    remembered_.swap(rememberedNext_);
}

void PhysicsWorld::FinishContact(const Contact& c, const ContactCold& cold, float stepImpulse) {
    const Vector3 normal = c.normal();
    const float s =
        c.separation +
        glm::dot(solverBodies_[c.b].displacement() - solverBodies_[c.a].displacement(), normal);
    // Once touching, a pair must part a little further to stop: resting contacts that
    // jitter around zero do not enter again and again.
    const float threshold = cold.wasTouching ? 2.0f * kContactOffset : kContactOffset;
    const bool touching = s < threshold;
    Remembered& r = rememberedNext_[cold.remembered];
    r.force = cold.force;
    r.flags = touching ? kTouching : 0;
    if (touching && !cold.wasTouching) {
        // Where they met, measured again from the shapes as they were when the step began
        // (rare enough not to be kept for every contact).
        ShapeContact met;
        CollideShapes(colliders_[cold.colliderA].shape, colliders_[cold.colliderB].shape,
                      ContactReach(c.a, c.b, true), met);
        Event& ev = PushEvent(EventKind::CollisionEnter, cold.colliderA, cold.colliderB);
        ev.point = met.point;
        ev.normal = normal;
        ev.relativeVelocity = startVelocity_[c.a] - startVelocity_[c.b];
        ev.impulse = normal * stepImpulse;
        ev.separation = s;
    }
}

PhysicsWorld::Event& PhysicsWorld::PushEvent(EventKind kind, uint32_t a, uint32_t b) {
    const auto none = static_cast<uint32_t>(bodies_.size());
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.a = colliders_[a].collider;
    e.b = colliders_[b].collider;
    if (info_[a].body != none) e.bodyA = bodies_[info_[a].body].rigidbody;
    if (info_[b].body != none) e.bodyB = bodies_[info_[b].body].rigidbody;
    return e;
}

// ---------------------------------------------------------------------------------------------
// Delivery.

// Calls the components of the objects involved, watching for what the calls switch off.
class PhysicsWorld::Delivery {
public:
    void Send(const Event& e) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a == nullptr || b == nullptr) return;
        Side(e, a, e.bodyA.Get(), b, e.bodyB.Get(), false);
        Side(e, b, e.bodyB.Get(), a, e.bodyA.Get(), true);
    }

private:
    void Side(const Event& e, Collider* self, Rigidbody* selfBody, Collider* other,
              Rigidbody* otherBody, bool selfIsB) {
        Collision collision;
        if (e.kind == EventKind::CollisionEnter) {
            collision.contact_.point = e.point;
            collision.contact_.normal = selfIsB ? e.normal : -e.normal;
            collision.contact_.separation = e.separation;
            collision.contact_.thisCollider = self;
            collision.contact_.otherCollider = other;
            collision.rigidbody_ = otherBody;
            collision.relativeVelocity_ = selfIsB ? -e.relativeVelocity : e.relativeVelocity;
            collision.impulse_ = selfIsB ? e.impulse : -e.impulse;
        }
        GameObject* own = self->gameObject();
        Send(own, e.kind, self, other, collision);
        if (selfBody != nullptr && selfBody->gameObject() != own)
            Send(selfBody->gameObject(), e.kind, self, other, collision);
    }

    void Send(GameObject* go, EventKind kind, Collider* self, Collider* other,
              const Collision& collision) {
        for (size_t i = 0; i < go->components().size(); ++i) {
            if (!Alive(self) || !Alive(other)) return;
            if (!go->activeInHierarchy() || go->destroyPending()) return;
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled() || c->destroyPending()) continue;
            switch (kind) {
                case EventKind::TriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case EventKind::TriggerExit:
                    c->OnTriggerExit(other);
                    break;
                case EventKind::CollisionEnter:
                    c->OnCollisionEnter(collision);
                    break;
            }
        }
    }

    // Destroy is deferred to the end of the frame; what was asked for counts as gone already,
    // and so does everything below an object asked for.
    static bool Alive(const Collider* c) { return c->index_.valid() && !c->destroyPending(); }
};

void PhysicsWorld::Deliver() {
    if (events_.empty()) return;
    std::vector<Event> events;
    events.swap(events_);
    Delivery delivery;
    for (const Event& e : events)
        delivery.Send(e);
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the buffer
}

}  // namespace detail

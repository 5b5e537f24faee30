/*
 * Ties a collider to the physics world and answers questions about it. Enabling adds it to the
 * world and disabling removes it; attachedRigidbody asks the world while the collider's index is
 * valid and otherwise climbs the hierarchy. The Collision accessors reach the other object through
 * the stored contact.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/PhysicsWorld.h"

// ---------------------------------------------------------------------------------------------
// The component.

Rigidbody* Collider::attachedRigidbody() const {
    if (index_.valid()) return detail::PhysicsWorld::ResolveBody(this);
    // Not in the world: answer from the hierarchy as it stands.
    for (Transform* t = gameObject()->transform(); t != nullptr; t = t->parent()) {
        // An inactive object is passed over without ending the search: an active parent may still
        // carry the body.
        if (!t->gameObject()->activeInHierarchy()) continue;
        for (const auto& c : t->gameObject()->components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            if (body != nullptr && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

// Built from the object's matrix on each call, without the margin and sweep that the broad phase
// adds to its boxes.
Bounds Collider::bounds() const {
    detail::WorldShape shape;
    BuildWorldShape(gameObject()->transform()->localToWorldMatrix(), shape);
    const detail::Aabb box = detail::ShapeBounds(shape);
    return Bounds::FromMinMax(box.min, box.max);
}

int Collider::layer() const {
    return gameObject()->layer();
}

void Collider::OnEnable() {
    if (detail::PhysicsWorld* world = detail::PhysicsWorld::Get()) world->AddCollider(this);
}

void Collider::OnDisable() {
    if (detail::PhysicsWorld* world = detail::PhysicsWorld::Current()) world->RemoveCollider(this);
}

GameObject* Collision::gameObject() const {
    // A contact may have no other collider; callers then get null.
    return contact_.otherCollider != nullptr ? contact_.otherCollider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    return contact_.otherCollider != nullptr ? contact_.otherCollider->transform() : nullptr;
}

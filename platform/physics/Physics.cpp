/*
 * Static entry points over the physics settings and the current physics world. Settings are read
 * through a read-only view that falls back to defaults, and changed through an edit pointer that
 * may be null, in which case the change is dropped. Queries check their arguments here, turn the
 * trigger option into a plain bool, and pass the work to the world; without a world they find
 * nothing. The hit accessors work from the collider stored in the hit, so they return null once
 * its reference is empty.
 */
#include "platform/physics/Physics.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

// Keeps later shifts and row lookups in range: a layer serves both as a bit position in a 32-bit
// mask and as an index into the collision rows.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
    Debug::LogError(std::string("Physics.") + what + ": layer " + std::to_string(layer) +
                    " is outside 0..31");
    return false;
}

// UseGlobal leaves the switch and takes the setting at the time of the query, so changing it
// affects the next query without any other step.
bool HitTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return detail::PhysicsSettings::Read().queriesHitTriggers;
}

using Math::Finite;

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c != nullptr ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    if (c == nullptr) return nullptr;
    // The body's transform wins over the collider's, so a hit on a child collider of a compound
    // body reports the object that moves.
    if (Rigidbody* body = c->attachedRigidbody()) return body->transform();
    return c->transform();
}

Vector3 Physics::gravity() {
    return detail::PhysicsSettings::Read().gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    if (!Finite(gravity)) {
        Debug::LogWarning("Physics.gravity: ignoring a non-finite gravity");
        return;
    }
    if (detail::PhysicsSettings* settings = detail::PhysicsSettings::Edit())
        settings->gravity = gravity;
}

bool Physics::queriesHitTriggers() {
    return detail::PhysicsSettings::Read().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (detail::PhysicsSettings* settings = detail::PhysicsSettings::Edit())
        settings->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision"))
        return;
    detail::PhysicsSettings* settings = detail::PhysicsSettings::Edit();
    if (settings == nullptr) return;
    uint32_t* rows = settings->collides;
    if (ignore) {
        // Both rows are written so the matrix stays symmetric. Ignoring layers 3 and 5 clears bit
        // 5 of row 3 and bit 3 of row 5, and the getter can then read a single row.
        rows[layer1] &= ~(1u << layer2);
        rows[layer2] &= ~(1u << layer1);
    } else {
        rows[layer1] |= 1u << layer2;
        rows[layer2] |= 1u << layer1;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") ||
        !ValidLayer(layer2, "GetIgnoreLayerCollision"))
        return false;
    // The shift binds tighter than the mask, so this isolates bit layer2 of the row; a cleared bit
    // means the pair is ignored.
    return (detail::PhysicsSettings::Read().collides[layer1] >> layer2 & 1u) == 0;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before any early return, so a miss or a refused ray never leaves an earlier hit in
    // the caller's struct.
    hitInfo = RaycastHit{};
    // Only NaN is refused for the distance, because infinity is its default and means no limit.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Debug::LogWarning("Physics.Raycast: ignoring a ray with non-finite values");
        return false;
    }
    detail::PhysicsWorld* world = detail::PhysicsWorld::Current();
    if (world == nullptr) return false;
    return world->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers),
                          &hitInfo);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!Finite(position) || !std::isfinite(radius) || radius < 0.0f) {
        Debug::LogWarning("Physics.OverlapSphere: ignoring a sphere with bad values");
        return out;
    }
    detail::PhysicsWorld* world = detail::PhysicsWorld::Current();
    if (world == nullptr) return out;
    detail::WorldShape sphere;
    sphere.type = detail::ShapeType::Sphere;
    sphere.center = position;
    sphere.radius = radius;
    world->Overlap(sphere, layerMask, HitTriggers(triggers), out);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Gathers the full overlap list just to see if it is empty, so it costs as much as
    // OverlapSphere and refuses the same input.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() {
    if (detail::PhysicsWorld* world = detail::PhysicsWorld::Current()) world->SyncTransforms();
}

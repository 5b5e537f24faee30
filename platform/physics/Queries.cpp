// Queries: raycasts and overlaps against the colliders where the last step left them, through an
// index built when a query first needs it.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace detail {

void PhysicsWorld::PrepareQueries() {
    // The index stays as built; the boxes follow their bodies so that queries see them moved.
    const auto none = static_cast<uint32_t>(bodies_.size());
    // Entries run in build order, parallel to boxes_. Those whose body index equals the body count
    // belong to the static world and stay put.
    for (size_t k = 0; k < info_.size(); ++k) {
        const uint32_t body = info_[k].body;
        if (body == none) continue;
        const Vector3 d = solverBodies_[body].displacement();
        boxes_[k].min += d;
        boxes_[k].max += d;
    }
}

// ---------------------------------------------------------------------------------------------
// Queries.

Collider* PhysicsWorld::QueryCandidate(uint32_t buildIndex) const {
    if (buildIndex >= buildSlot_.size()) return nullptr;
    const uint32_t slot = buildSlot_[buildIndex];
    if (slotGeneration_[slot] != buildGeneration_[buildIndex]) return nullptr;
    return colliders_[slotDense_[slot]].collider;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit* hit) {
    const float length = glm::length(direction);
    // The negated tests also refuse NaN, and the length test keeps the division below away from
    // zero. An infinite distance passes.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    const Vector3 dir = direction / length;
    float best = maxDistance;
    Collider* bestCollider = nullptr;
    Vector3 bestNormal(0.0f);
    const auto mask = static_cast<uint32_t>(layerMask);
    // Cheap layer and trigger filters come first. The shape is then rebuilt from the current
    // Transform, so the index only proposes candidates and never decides a hit.
    auto test = [&](Collider* c) {
        if ((mask >> c->layer() & 1u) == 0) return;
        if (c->isTrigger_ && !hitTriggers) return;
        WorldShape shape;
        c->BuildWorldShape(c->gameObject()->transform()->localToWorldMatrix(), shape);
        float t;
        Vector3 normal;
        if (RaycastShape(shape, origin, dir, best, t, normal) &&
            (bestCollider == nullptr || t < best)) {
            best = t;
            bestCollider = c;
            bestNormal = normal;
        }
    };
    PrepareQueryIndex();
    grid_.QueryRay(origin, dir, best, [&](uint32_t i, float& maxT) {
        if (Collider* c = QueryCandidate(i)) test(c);
        // Hands the shortened distance back to the grid, so cells beyond the best hit so far need
        // not be searched.
        maxT = best;
    });
    // Colliders added since the index data was last filled. The cast keeps the low 32 bits, the
    // generation; a mismatch means the collider was removed meanwhile.
    for (const uint64_t key : pendingQuery_) {
        const auto slot = static_cast<uint32_t>(key >> 32);
        if (slotGeneration_[slot] == static_cast<uint32_t>(key))
            test(colliders_[slotDense_[slot]].collider);
    }
    if (bestCollider == nullptr) return false;
    if (hit != nullptr) {
        hit->point = origin + dir * best;
        hit->normal = bestNormal;
        hit->distance = best;
        hit->collider = bestCollider;
    }
    return true;
}

// The grid narrows by bounding box, then the exact shape test with zero margin decides. Results
// are appended, so anything already in out stays.
void PhysicsWorld::Overlap(const WorldShape& query, int layerMask, bool hitTriggers,
                           std::vector<Collider*>& out) {
    const auto mask = static_cast<uint32_t>(layerMask);
    auto test = [&](Collider* c) {
        if ((mask >> c->layer() & 1u) == 0) return;
        if (c->isTrigger_ && !hitTriggers) return;
        WorldShape shape;
        c->BuildWorldShape(c->gameObject()->transform()->localToWorldMatrix(), shape);
        ShapeContact contact;
        if (CollideShapes(query, shape, 0.0f, contact)) out.push_back(c);
    };
    PrepareQueryIndex();
    grid_.QueryBox(ShapeBounds(query), [&](uint32_t i) {
        if (Collider* c = QueryCandidate(i)) test(c);
    });
    for (const uint64_t key : pendingQuery_) {
        const auto slot = static_cast<uint32_t>(key >> 32);
        if (slotGeneration_[slot] == static_cast<uint32_t>(key))
            test(colliders_[slotDense_[slot]].collider);
    }
}

// Refills shapes, boxes and slot records for every collider in dense order. That covers the
// pending ones too, which is why their list can be emptied; leaving it would test them twice. The
// grid itself is rebuilt by the next query.
void PhysicsWorld::SyncTransforms() {
    const auto n = static_cast<uint32_t>(colliders_.size());
    boxes_.resize(n);
    buildSlot_.resize(n);
    buildGeneration_.resize(n);
    for (uint32_t k = 0; k < n; ++k) {
        ColliderRecord& rec = colliders_[k];
        rec.collider->BuildWorldShape(rec.collider->gameObject()->transform()->localToWorldMatrix(),
                                      rec.shape);
        Aabb box = ShapeBounds(rec.shape);
        // Widens the box by the contact offset on every side.
        box.min -= Vector3(kContactOffset);
        box.max += Vector3(kContactOffset);
        boxes_[k] = box;
        buildSlot_[k] = rec.slot;
        buildGeneration_[k] = slotGeneration_[rec.slot];
    }
    queryIndexStale_ = true;
    pendingQuery_.clear();
}

// Builds the grid at most once per refresh, so several queries in a row share one build and a
// refresh without queries costs none.
void PhysicsWorld::PrepareQueryIndex() {
    if (!queryIndexStale_) return;
    grid_.Build(boxes_.data(), static_cast<uint32_t>(boxes_.size()), kCellFactor * typicalExtent_);
    queryIndexStale_ = false;
}

}  // namespace detail

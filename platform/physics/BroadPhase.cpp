// Broad phase: each collider's box (swept along its body's travel), and the pairs of colliders
// whose boxes overlap, found among an earlier step's pairs where they can be (ReusePairs) and
// through the spatial hash where not.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/Lanes.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace detail {

void PhysicsWorld::GatherColliders() {
    const auto n = static_cast<uint32_t>(colliders_.size());
    const auto none = static_cast<uint32_t>(bodies_.size());
    boxes_.resize(n);
    boxRows_.resize(n);
    info_.resize(n);
    buildSlot_.resize(n);
    buildGeneration_.resize(n);
    float extents[64];
    int sampled = 0;
    // Every k-th dynamic collider tells the typical size; a few large ones do not sway a median.
    const uint32_t sampleEvery = std::max(1u, n / 64);
    uint32_t sinceSample = 0;  // dynamic colliders since the last one sampled
    for (uint32_t k = 0; k < n; ++k) {
        PrefetchAhead(k, n, [this](size_t j) { return colliders_[j].collider; });
        ColliderRecord& rec = colliders_[k];
        const Collider* c = rec.collider;
        const GameObject* go = c->gameObject();
        const Rigidbody* rb = ResolveBody(c);
        const uint32_t body = rb != nullptr ? rb->index_.value : none;
        c->BuildWorldShape(go->transform()->localToWorldMatrix(), rec.shape);
        rec.size = ShapeSize(rec.shape);
        Aabb box = ShapeBounds(rec.shape);
        // Boxes reach one and a half contact offsets out: a contact may last until its pair is
        // three offsets apart (see ContactReach).
        float margin = 1.5f * kContactOffset;
        uint8_t flags = c->isTrigger_ ? kTrigger : 0;
        if (body != none) {
            flags |= kHasBody;
            if (kinematic_[body] == 0) flags |= kDynamic;
            // The box sweeps along the body's travel: two bodies that get close within the
            // step have overlapping boxes, and a crowd running one way finds no more pairs than
            // a crowd standing still.
            const Vector3 travel = motion_[body].travel;
            box.min += glm::min(travel, Vector3(0.0f));
            box.max += glm::max(travel, Vector3(0.0f));
            margin += motion_[body].reach;
        }
        box.min -= Vector3(margin);
        box.max += Vector3(margin);
        if ((flags & kDynamic) != 0) {
            // Measured as the grid measures it: its cells are taller than wide.
            const Vector3 size = box.max - box.min;
            const float extent =
                std::max(std::max(size.x, size.z), size.y / SpatialHash::kHeightRatio);
            if (sinceSample == 0 && sampled < 64 && std::isfinite(extent))
                extents[sampled++] = extent;
            if (++sinceSample == sampleEvery) sinceSample = 0;
        }
        boxes_[k] = box;
        boxRows_[k] =
            BoxRows{{box.min.x, box.min.y, box.min.z, -box.max.x, -box.max.y, -box.max.z},
                    {box.max.x, box.max.y, box.max.z, -box.min.x, -box.min.y, -box.min.z}};
        info_[k] = {body, rec.slot, static_cast<uint8_t>(go->layer()), flags};
        buildSlot_[k] = rec.slot;
        buildGeneration_[k] = slotGeneration_[rec.slot];
    }
    float extent = 1.0f / kCellFactor;
    if (sampled > 0) {
        std::nth_element(extents, extents + sampled / 2, extents + sampled);
        extent = extents[sampled / 2];
    }
    typicalExtent_ = std::clamp(extent, 0.04f, 48.0f);
    // The query index follows the colliders the first time a query needs it.
    queryIndexStale_ = true;
    pendingQuery_.clear();
}

// Two colliders whose boxes overlap become a candidate pair unless one of these rules parts
// them; the collider of the lower slot owns the pair.
bool PhysicsWorld::Admit(const PhysicsSettings& settings, uint32_t i, uint32_t j,
                         uint64_t& pair) const {
    const PairInfo& a = info_[i];
    const PairInfo& b = info_[j];
    if (a.body == b.body && a.body != static_cast<uint32_t>(bodies_.size()))
        return false;  // two parts of one body
    if ((settings.collides[a.layer] >> b.layer & 1u) == 0) return false;
    const uint8_t either = a.flags | b.flags;
    if ((either & kTrigger) != 0) {
        if ((either & kHasBody) == 0) return false;  // triggers need a body on one side
    } else if ((either & kDynamic) == 0) {
        return false;  // nothing here can be pushed
    }
    const bool iOwns = a.slot < b.slot;
    pair = iOwns ? (uint64_t{i} << 32 | j) : (uint64_t{j} << 32 | i);
    return true;
}

void PhysicsWorld::FindCandidates(const PhysicsSettings& settings) {
    candidates_.swap(lastCandidates_);  // see KeepContacts
    paired_.swap(lastPaired_);
    candidates_.clear();
    if (!ReusePairs(settings)) FindPairs(settings);
}

void PhysicsWorld::FindPairs(const PhysicsSettings& settings) {
    const auto n = static_cast<uint32_t>(colliders_.size());
    skin_ = kSkin * typicalExtent_;
    fat_.resize(n);
    for (uint32_t k = 0; k < n; ++k) {
        fat_[k].min = boxes_[k].min - Vector3(skin_);
        fat_[k].max = boxes_[k].max + Vector3(skin_);
    }
    // A little more than the typical extent: a typical collider covers one or two cells a side
    // and shares them with few others.
    pairGrid_.Build(fat_.data(), n, kCellFactor * (typicalExtent_ + 2.0f * skin_));
    cachedPairs_.clear();
    uint64_t tests = 0;
    pairGrid_.ForEachPair([&](uint32_t i, uint32_t j) {
        uint64_t pair;
        if (!Admit(settings, i, j, pair)) return;
        cachedPairs_.push_back(pair);
        ++tests;
        if (Overlaps(boxes_[i], boxes_[j])) candidates_.emplace_back() = pair;
    });
    stats_.boxTests = pairGrid_.boxTests() + tests;
    // What finding the pairs anew costs, in box tests (a box entered counts as a few).
    searchCost_ = stats_.boxTests + 4 * uint64_t{n};
    looseCost_ = 0;
    cachedInfo_ = info_;
    cachedGeneration_ = buildGeneration_;
    std::copy(std::begin(settings.collides), std::end(settings.collides), cachedCollides_);
    pairsCached_ = true;
}

namespace {

bool Inside(const Aabb& inner, const Aabb& outer) {
    return (inner.min.x >= outer.min.x) & (inner.min.y >= outer.min.y) &
           (inner.min.z >= outer.min.z) & (inner.max.x <= outer.max.x) &
           (inner.max.y <= outer.max.y) & (inner.max.z <= outer.max.z);
}

Aabb Shifted(const Aabb& box, const Vector3& by) {
    return {box.min + by, box.max + by};
}

}  // namespace

// Pairs change slowly: most steps find them again among the pairs of the fat boxes (each box
// grown by the skin) of an earlier step, which is far cheaper than looking them up anew. A
// collider whose box is still inside its fat box "stays"; one whose box is inside its fat box
// moved by the travel most dynamic colliders share since then (a crowd running along a road)
// "moves"; any other is "loose". Boxes that overlap now overlap as fat boxes moved alike, so
// the pairs among colliders that stay and among colliders that move are all in the cache; a
// pair of one that stays and one that moves, and any pair of a loose one, is looked up in the
// grid of the fat boxes. Once the loose ones have cost as much as a fresh search, or too many
// are loose, or the colliders, their bodies, layers or kinds or the layer matrix changed, the
// pairs are found anew. The candidates are exactly those a fresh search would find, so the
// simulation does not depend on the cache.
bool PhysicsWorld::ReusePairs(const PhysicsSettings& settings) {
    const auto n = static_cast<uint32_t>(colliders_.size());
    stats_.pairsReused = false;
    if (!reusePairs_ || !pairsCached_ || cachedInfo_.size() != n) return false;
    // Loose colliders cost look-ups every step. Once they have cost as much as finding the
    // pairs anew would, the pairs are found anew (and never with too many loose, below).
    if (looseCost_ > searchCost_) return false;
    if (!std::equal(std::begin(settings.collides), std::end(settings.collides), cachedCollides_))
        return false;
    for (uint32_t k = 0; k < n; ++k) {
        const PairInfo& a = info_[k];
        const PairInfo& b = cachedInfo_[k];
        if (a.body != b.body || a.slot != b.slot || a.layer != b.layer || a.flags != b.flags ||
            buildGeneration_[k] != cachedGeneration_[k])
            return false;
    }
    // The travel shared by most dynamic colliders: the median shift of a sample, per axis.
    float shifts[3][32];
    int sampled = 0;
    const uint32_t stride = std::max(1u, n / 32);
    for (uint32_t k = 0; k < n && sampled < 32; k += stride) {
        if ((info_[k].flags & kDynamic) == 0) continue;
        const Vector3 shift = (boxes_[k].min + boxes_[k].max - fat_[k].min - fat_[k].max) * 0.5f;
        if (!Finite(shift)) continue;
        for (int a = 0; a < 3; ++a)
            shifts[a][sampled] = shift[a];
        ++sampled;
    }
    Vector3 travel(0.0f);
    for (int a = 0; sampled > 0 && a < 3; ++a) {
        std::nth_element(shifts[a], shifts[a] + sampled / 2, shifts[a] + sampled);
        travel[a] = shifts[a][sampled / 2];
    }
    // A shared travel the skin still absorbs is no travel: whatever stays needs no look-up.
    const bool shared = glm::length(travel) >= skin_;
    const uint32_t maxLoose = 32 + n / 8;
    placing_.resize(n);
    staying_.clear();
    loose_.clear();
    for (uint32_t k = 0; k < n; ++k) {
        if (Inside(boxes_[k], fat_[k])) {
            placing_[k] = kStays;
            staying_.push_back(k);
        } else if (shared && Inside(boxes_[k], Shifted(fat_[k], travel))) {
            placing_[k] = kMoves;
        } else {
            // A broken box is left to the grid, which keeps it out of its cells.
            if (!Finite(boxes_[k].min) || !Finite(boxes_[k].max)) return false;
            placing_[k] = kLoose;
            loose_.push_back(k);
            if (loose_.size() > maxLoose) return false;
        }
    }
    const uint64_t searched = pairGrid_.boxTests();  // it counts since it was built
    uint64_t tests = cachedPairs_.size();
    // Half the cached pairs overlap, in no pattern a branch would learn: each is written, and
    // kept by counting it.
    candidates_.resize(cachedPairs_.size());
    uint64_t* const out = candidates_.data();
    size_t kept = 0;
    for (const uint64_t pair : cachedPairs_) {
        const auto i = static_cast<uint32_t>(pair >> 32), j = static_cast<uint32_t>(pair);
        const float* const low = boxRows_[i].low;
        const float* const high = boxRows_[j].high;
#if defined(STICKFOLK_LANES_FOUR)
        using L = STICKFOLK_LANES_ISA::Lanes4;
        const bool overlap = AllTrue((L::LoadAligned(low) <= L::LoadAligned(high)) &
                                     (L::LoadAligned(low + 4) <= L::LoadAligned(high + 4)));
#else
        bool overlap = true;
        for (int k = 0; k < 6; ++k)
            overlap &= low[k] <= high[k];
#endif
        // Kept without a branch: whether a pair survives is close to a coin toss.
        const unsigned alike = static_cast<unsigned>(placing_[i] == placing_[j]) &
                               static_cast<unsigned>(placing_[i] != kLoose);
        out[kept] = pair;
        kept += alike & static_cast<unsigned>(overlap);
    }
    candidates_.resize(kept);
    auto consider = [&](uint32_t i, uint32_t j) {
        ++tests;
        uint64_t pair;
        if (Overlaps(boxes_[i], boxes_[j]) && Admit(settings, i, j, pair))
            candidates_.emplace_back() = pair;
    };
    // The grid holds the fat boxes where they were: a box that moved is looked for where it was.
    auto lookUp = [&](uint32_t k, const Vector3& back, uint8_t placing) {
        pairGrid_.QueryBox(Shifted(boxes_[k], back), [&](uint32_t i) {
            if (placing_[i] == placing) consider(k, i);
        });
    };
    if (shared) {
        for (const uint32_t k : staying_)
            lookUp(k, -travel, kMoves);
    }
    const uint64_t beforeLoose = pairGrid_.boxTests() + tests;
    for (const uint32_t k : loose_) {
        lookUp(k, Vector3(0.0f), kStays);
        if (shared) lookUp(k, -travel, kMoves);
    }
    // Loose colliders among themselves: sorted by their boxes' left sides, each meets those
    // that start before it ends.
    std::sort(loose_.begin(), loose_.end(),
              [&](uint32_t a, uint32_t b) { return boxes_[a].min.x < boxes_[b].min.x; });
    for (size_t v = 0; v < loose_.size(); ++v) {
        const uint32_t k = loose_[v];
        const float right = boxes_[k].max.x;
        for (size_t w = v + 1; w < loose_.size() && boxes_[loose_[w]].min.x <= right; ++w)
            consider(k, loose_[w]);
    }
    looseCost_ += pairGrid_.boxTests() + tests - beforeLoose + kLookUpCost * loose_.size();
    stats_.boxTests = tests + (pairGrid_.boxTests() - searched);
    stats_.pairsReused = true;
    return true;
}

}  // namespace detail

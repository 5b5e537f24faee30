#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace detail {

namespace {

PhysicsWorld* world_ = nullptr;
uint64_t worldGeneration_ = 0;

using Math::Finite;

// Clamps and choices of the solver, written as arithmetic: in a crowd they sit right at zero,
// where a compiler's branch would be mispredicted half the time. Both are exact.
inline float Positive(float x) {
    return 0.5f * (x + std::fabs(x));
}
inline float Larger(float a, float b) {
    return a + Positive(b - a);
}
// 1 for a positive number (or +0), 0 for a negative one.
inline float IsPositive(float x) {
    return 0.5f + 0.5f * std::copysign(1.0f, x);
}

// A settled crowd's velocities and impulses fade towards zero, into the tiny (denormal) floats
// that processors handle a hundred times slower than others; the solver treats them as zero.
class FlushDenormals {
public:
#if defined(__SSE2__)
    FlushDenormals() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | 0x8040u);
    }  // FTZ | DAZ
    ~FlushDenormals() {
        _mm_setcsr(saved_);
    }

private:
    unsigned saved_;
#endif
};

#if defined(__SSE2__)
// Four records' runs of four floats, read as four columns (x of every record, then y, ...).
struct Columns {
    __m128 x, y, z, w;
};

template <class T>
Columns LoadColumns(T* const records[4], size_t offset) {
    auto row = [offset](T* record) {
        return _mm_loadu_ps(reinterpret_cast<const float*>(
            reinterpret_cast<const unsigned char*>(record) + offset));
    };
    Columns c{row(records[0]), row(records[1]), row(records[2]), row(records[3])};
    _MM_TRANSPOSE4_PS(c.x, c.y, c.z, c.w);
    return c;
}

template <class T>
void StoreColumns(Columns c, T* const records[4], size_t offset) {
    _MM_TRANSPOSE4_PS(c.x, c.y, c.z, c.w);
    const __m128 rows[4] = {c.x, c.y, c.z, c.w};
    for (int i = 0; i < 4; ++i)
        _mm_storeu_ps(
            reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(records[i]) + offset),
            rows[i]);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define STICKFOLK_EIGHT_WIDE 1
// Whether this processor runs the eight-wide contact pass (asked once).
bool EightWide() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

// Eight rows of eight floats (records of 32 bytes) as eight columns, in place.
__attribute__((target("avx2"))) inline void Transpose8(__m256 r[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The first four floats of eight records from four columns (x, y, z, w of each record).
__attribute__((target("avx2"))) inline void StoreFirstFour(float* const rows[8], __m256 x, __m256 y,
                                                           __m256 z, __m256 w) {
    const __m256 t0 = _mm256_unpacklo_ps(x, y), t1 = _mm256_unpackhi_ps(x, y);
    const __m256 t2 = _mm256_unpacklo_ps(z, w), t3 = _mm256_unpackhi_ps(z, w);
    const __m256 r04 = _mm256_shuffle_ps(t0, t2, 0x44), r15 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 r26 = _mm256_shuffle_ps(t1, t3, 0x44), r37 = _mm256_shuffle_ps(t1, t3, 0xEE);
    _mm_storeu_ps(rows[0], _mm256_castps256_ps128(r04));
    _mm_storeu_ps(rows[1], _mm256_castps256_ps128(r15));
    _mm_storeu_ps(rows[2], _mm256_castps256_ps128(r26));
    _mm_storeu_ps(rows[3], _mm256_castps256_ps128(r37));
    _mm_storeu_ps(rows[4], _mm256_extractf128_ps(r04, 1));
    _mm_storeu_ps(rows[5], _mm256_extractf128_ps(r15, 1));
    _mm_storeu_ps(rows[6], _mm256_extractf128_ps(r26, 1));
    _mm_storeu_ps(rows[7], _mm256_extractf128_ps(r37, 1));
}
#endif

// A crowd's objects lie all over the heap: the loops over bodies and colliders ask for the
// component of an entry a few ahead, and a little later for its object and the first lines of
// its transform (where the matrices lie), while they work on this one.
template <class Component>
void PrefetchAhead(size_t i, size_t n, Component component) {
    if (i + 8 < n) __builtin_prefetch(component(i + 8));
    if (i + 4 >= n) return;
    const GameObject* object = component(i + 4)->gameObject();
    __builtin_prefetch(object);
    const auto* line = reinterpret_cast<const char*>(object->transform());
    __builtin_prefetch(line);
    __builtin_prefetch(line + 64);
    __builtin_prefetch(line + 128);
}

// The size that a contact's sinkage is measured against: the smaller shape, where a flat box
// (a plane) does not count.
float PairSize(float a, float b) {
    constexpr float kSmallest = 0.01f;
    if (a < kSmallest) return std::max(b, kSmallest);
    if (b < kSmallest) return std::max(a, kSmallest);
    return std::min(a, b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The world of a boot.

PhysicsWorld* PhysicsWorld::Current() {
    if (world_ != nullptr && worldGeneration_ == Engine::bootGeneration() && Engine::isRunning())
        return world_;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    if (PhysicsWorld* w = Current()) return w;
    if (!Engine::isRunning()) return nullptr;
    // A world left from an earlier boot held only objects that are gone by now.
    delete world_;
    world_ = new PhysicsWorld();
    worldGeneration_ = Engine::bootGeneration();
    Engine::AddSystem(Engine::Phase::FixedStep, [] {
        if (PhysicsWorld* w = Current()) w->Step(Time::fixedDeltaTime());
    });
    Engine::AtShutdown([] {
        delete world_;
        world_ = nullptr;
    });
    return world_;
}

// ---------------------------------------------------------------------------------------------
// Registration.

void PhysicsWorld::AddBody(Rigidbody* body) {
    if (body->index_.valid()) return;
    body->index_.value = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back({body});
    // Colliders at or below the body may belong to it now.
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true))
        c->link_.dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (!body->index_.valid()) return;
    const uint32_t i = body->index_.value;
    bodies_[i] = bodies_.back();
    bodies_[i].rigidbody->index_.value = i;
    bodies_.pop_back();
    body->index_.value = WorldIndex::kNone;
}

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
    colliders_[dense] = colliders_.back();
    colliders_[dense].collider->index_.value = dense;
    slotDense_[colliders_[dense].slot] = dense;
    colliders_.pop_back();
    collider->index_.value = WorldIndex::kNone;
}

Rigidbody* PhysicsWorld::ResolveBody(const Collider* collider) {
    Transform* t = collider->gameObject()->transform();
    Transform* parent = t->parent();
    BodyLink& link = collider->link_;
    if (!link.dirty && link.parent.Get() == parent) {
        if (!link.hasBody) return nullptr;
        Rigidbody* b = link.body.Get();
        if (b != nullptr && b->index_.valid()) return b;
    }
    Rigidbody* found = nullptr;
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
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    PhysicsSettings& settings = CurrentPhysicsSettings();
    events_.clear();
    stats_.triggerPairs = 0;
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
            if (rb->hasMoveTarget_) velocity = (rb->moveTarget_ - p) / dt;
            rb->hasMoveTarget_ = false;
            kinematic_[i] = 1;
        } else {
            velocity = rb->velocity_ + rb->velocityChange_;
            pull = rb->useGravity_ ? rb->acceleration_ + gravity : rb->acceleration_;
            b.w = 1.0f / rb->mass_;
            x.damping = rb->drag_;
            const RigidbodyConstraints c = rb->constraints_;
            for (int axis = 0; axis < 3; ++axis) {
                const auto flag = static_cast<RigidbodyConstraints>(
                    static_cast<uint32_t>(RigidbodyConstraints::FreezePositionX) << axis);
                if (HasAny(c, flag)) {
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
        rb->acceleration_ = Vector3(0.0f);
        rb->velocityChange_ = Vector3(0.0f);
        position_[i] = p;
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
    const float accelerated = glm::length(Vector3(x.gx, x.gy, x.gz)) * dt * dt;
    motion_[body].travel = solverBodies_[body].velocity() * dt;
    motion_[body].reach = std::min(accelerated, kAccelerationReach);
}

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
#if defined(__SSE2__)
        const __m128 below = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(low), _mm_load_ps(high)),
                                        _mm_cmple_ps(_mm_load_ps(low + 4), _mm_load_ps(high + 4)));
        const bool overlap = _mm_movemask_ps(below) == 0xF;
#else
        bool overlap = true;
        for (int k = 0; k < 6; ++k)
            overlap &= low[k] <= high[k];
#endif
        const bool alike = (placing_[i] == placing_[j]) & (placing_[i] != kLoose);
        out[kept] = pair;
        kept += static_cast<size_t>(alike & overlap);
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

void PhysicsWorld::BuildContacts() {
    stats_.contactsKept = KeepContacts();
    if (stats_.contactsKept) return;
    const auto n = static_cast<uint32_t>(colliders_.size());
    // The pairs of each owner side by side, in partner slot order as the remembered pairs are:
    // two stable counting sorts, by the partner's slot and then by owner. (Sorting each owner's
    // partners in place would be quadratic for the ground under a crowd, whose partners come in
    // no particular order once pools have recycled their members.)
    const auto slots = static_cast<uint32_t>(slotGeneration_.size());
    slotCount_.assign(slots + 1, 0);
    for (const uint64_t c : candidates_)
        ++slotCount_[info_[static_cast<uint32_t>(c)].slot + 1];
    for (uint32_t s = 0; s < slots; ++s)
        slotCount_[s + 1] += slotCount_[s];
    // Each entry of the sorts is the owner and where the pair lies in candidates_.
    const auto pairs = static_cast<uint32_t>(candidates_.size());
    bySlot_.resize(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        const uint64_t c = candidates_[i];
        bySlot_[slotCount_[info_[static_cast<uint32_t>(c)].slot]++] = (c >> 32 << 32) | i;
    }
    candidateStart_.assign(n + 2, 0);
    for (const uint64_t c : bySlot_)
        ++candidateStart_[(c >> 32) + 2];
    for (uint32_t k = 0; k < n; ++k)
        candidateStart_[k + 2] += candidateStart_[k + 1];
    candidateIndex_.resize(pairs);
    for (const uint64_t c : bySlot_)
        candidateIndex_[candidateStart_[(c >> 32) + 1]++] = static_cast<uint32_t>(c);
    paired_.resize(pairs);

    rememberedNext_.clear();
    for (auto& list : coloured_)
        list.clear();
    for (auto& list : colouredCold_)
        list.clear();
    triggers_.clear();
    colourMask_.assign(bodies_.size() + 1, 0);
    // Taken once, for the bytes written below (see ProcessPair).
    const uint64_t* const candidates = candidates_.data();
    const PairInfo* const info = info_.data();
    uint8_t* const paired = paired_.data();
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t slot = info[k].slot;
        const uint32_t rememberedCount = slotRememberedCount_[slot];
        const uint32_t* indices = candidateIndex_.data() + candidateStart_[k];
        const uint32_t count = candidateStart_[k + 1] - candidateStart_[k];
        if (count == 0 && rememberedCount == 0) continue;
        const Remembered* previous = remembered_.data() + slotRememberedBegin_[slot];
        const auto begin = static_cast<uint32_t>(rememberedNext_.size());
        uint32_t p = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = indices[i];
            const auto o = static_cast<uint32_t>(candidates[index]);
            const uint32_t otherSlot = info[o].slot;
            while (p < rememberedCount && previous[p].otherSlot < otherSlot)
                EndPair(k, previous[p++]);
            const Remembered* match = nullptr;
            if (p < rememberedCount && previous[p].otherSlot == otherSlot) {
                if (previous[p].otherGeneration == slotGeneration_[otherSlot]) {
                    match = &previous[p];
                } else {
                    EndPair(k, previous[p]);
                }
                ++p;
            }
            paired[index] = ProcessPair(k, o, match);
        }
        while (p < rememberedCount)
            EndPair(k, previous[p++]);
        slotRememberedBegin_[slot] = begin;
        slotRememberedCount_[slot] = static_cast<uint32_t>(rememberedNext_.size()) - begin;
    }
    keepable_ = triggers_.empty();
}

// Where the last step's contacts are among this step's pairs again, in the same order, and
// every other pair is still too far apart, this step's contacts are the last step's (same
// colours, same records, same remembered pairs), with their geometry measured anew: that is
// most steps of a crowd at rest.
// What it writes is what BuildContacts would, so the simulation does not depend on it. The
// last step must have had no trigger pairs: those are judged after the solve.
bool PhysicsWorld::KeepContacts() {
    if (!keepable_ || !stats_.pairsReused) return false;
    // The pairs come in the order the cache keeps them, give or take a few that came or went
    // (mostly pairs whose boxes just touch, too far apart to be contacts). Walking both steps'
    // lists side by side, the last step's contacts must all come again, in the same order, and
    // any other pair must be too far apart still.
    const ColliderRecord* const colliders = colliders_.data();
    const uint8_t* const kinematic = kinematic_.data();
    const auto pairs = static_cast<uint32_t>(candidates_.size());
    const size_t last = lastCandidates_.size();
    paired_.resize(pairs);
    // Taken once: the flags written are bytes, which the compiler must otherwise assume could
    // change any of the arrays' pointers.
    const uint64_t* const now = candidates_.data();
    const uint64_t* const before = lastCandidates_.data();
    const uint8_t* const wasPaired = lastPaired_.data();
    uint8_t* const paired = paired_.data();
    const PairInfo* const info = info_.data();
    size_t j = 0;
    for (uint32_t i = 0; i < pairs; ++i) {
        const uint64_t pair = now[i];
        while (j < last && before[j] != pair && wasPaired[j] == 0)
            ++j;  // a pair that was too far apart and went
        if (j < last && before[j] == pair) {
            const uint8_t was = wasPaired[j++];
            paired[i] = was;
            if (was != 0) continue;  // measured with the contacts below
        } else {
            paired[i] = 0;  // a pair that came
        }
        // As ProcessPair looks at it.
        auto ca = static_cast<uint32_t>(pair >> 32), cb = static_cast<uint32_t>(pair);
        uint32_t ba = info[ca].body, bb = info[cb].body;
        if (kinematic[ba] != 0) {
            std::swap(ba, bb);
            std::swap(ca, cb);
        }
        ShapeContact contact;
        if (CollideShapes(colliders[ca].shape, colliders[cb].shape, ContactReach(ba, bb, false),
                          contact))
            return false;
    }
    while (j < last && wasPaired[j] == 0)
        ++j;
    if (j != last) return false;  // a pair of the last step went
    const SolverBody* const bodies = solverBodies_.data();
    const Remembered* const remembered = remembered_.data();
    for (int k = 0; k < kLists; ++k) {
        Contact* const list = coloured_[k].data();
        ContactCold* const cold = colouredCold_[k].data();
        for (size_t i = 0; i < coloured_[k].size(); ++i) {
            Contact& c = list[i];
            ContactCold& rest = cold[i];
            ShapeContact contact;
            if (!CollideShapes(colliders[rest.colliderA].shape, colliders[rest.colliderB].shape,
                               ContactReach(c.a, c.b, true), contact))
                return false;  // the rest is left for BuildContacts to write anew
            const SolverBody& bodyA = bodies[c.a];
            const SolverBody& bodyB = bodies[c.b];
            const Vector3 n = contact.normal;
            const float inverse = bodyA.InverseMassAlong(n) + bodyB.InverseMassAlong(n);
            const bool movable = inverse > 1e-12f;
            c.nx = n.x;
            c.ny = n.y;
            c.nz = n.z;
            c.separation = contact.separation;
            c.impulse = 0.0f;
            c.massFactor = movable ? 1.0f / inverse : 0.0f;
            rest.loadScale = movable ? inverse / PairSize(colliders[rest.colliderA].size,
                                                          colliders[rest.colliderB].size)
                                     : 0.0f;
            rest.wasTouching = (remembered[rest.remembered].flags & kTouching) != 0;
        }
    }
    // The pairs to remember are the last step's, one for one; FinishContacts updates them.
    rememberedNext_.swap(remembered_);
    return true;
}

// Anything two bodies could close within the step makes their shapes a (speculative) contact:
// what their relative velocity covers, and what their accelerations may add. A contact lasts
// until its pair is one contact offset further apart than that, so that pairs at the edge of
// the reach do not come and go step by step.
inline float PhysicsWorld::ContactReach(uint32_t a, uint32_t b, bool wasContact) const {
    const float offsets = wasContact ? 3.0f * kContactOffset : 2.0f * kContactOffset;
    const Motion& ma = motion_[a];
    const Motion& mb = motion_[b];
    return glm::length(ma.travel - mb.travel) + ma.reach + mb.reach + offsets;
}

// This step's record of a pair, under its owner; FinishTriggers and FinishContacts fill in how
// it ended.
inline void PhysicsWorld::Remember(uint32_t otherSlot, uint32_t otherGeneration) {
    Remembered& remembered = rememberedNext_.emplace_back();  // field by field: see ProcessPair
    remembered.otherSlot = otherSlot;
    remembered.otherGeneration = otherGeneration;
    remembered.force = 0.0f;
    remembered.flags = 0;
}

// A pair with a trigger, or one that just stopped being one: rare, so kept apart from the
// contacts. True when the pair is done with.
bool PhysicsWorld::ProcessTriggerPair(uint32_t a, uint32_t b, uint8_t before) {
    const uint32_t otherSlot = info_[b].slot;
    if (((info_[a].flags | info_[b].flags) & kTrigger) != 0) {
        // Judged after the solve, where the bodies got to (FinishTriggers).
        triggers_.push_back({a, b, static_cast<uint32_t>(rememberedNext_.size()), before});
        Remember(otherSlot, slotGeneration_[otherSlot]);
        return true;
    }
    // A pair that stopped being a trigger pair has left the trigger.
    PushEvent(EventKind::TriggerExit, a, b);
    return false;
}

[[gnu::always_inline]] inline bool PhysicsWorld::ProcessPair(uint32_t a, uint32_t b,
                                                             const Remembered* previous) {
    const uint8_t before = previous != nullptr ? previous->flags : 0;
    if ((((info_[a].flags | info_[b].flags) & kTrigger) | (before & kOverlapping)) != 0) {
        if (ProcessTriggerPair(a, b, before)) return true;
    }
    // What the pair reads, taken once: the records written below include bytes, which the
    // compiler must otherwise assume could change any of the arrays' pointers.
    const uint8_t* const kinematic = kinematic_.data();
    const SolverBody* const bodies = solverBodies_.data();
    const ColliderRecord* const colliders = colliders_.data();
    uint32_t ba = info_[a].body, bb = info_[b].body;
    const uint32_t otherSlot = info_[b].slot;
    const uint32_t otherGeneration = slotGeneration_[otherSlot];
    uint32_t ca = a, cb = b;
    if (kinematic[ba] != 0) {
        // The solver moves only the first body of a contact with something immovable.
        std::swap(ba, bb);
        std::swap(ca, cb);
    }
    const SolverBody& bodyA = bodies[ba];
    const SolverBody& bodyB = bodies[bb];
    ShapeContact contact;
    if (!CollideShapes(colliders[ca].shape, colliders[cb].shape,
                       ContactReach(ba, bb, previous != nullptr), contact))
        return false;
    const Vector3 n = contact.normal;
    const float k = bodyA.InverseMassAlong(n) + bodyB.InverseMassAlong(n);
    // Gauss-Seidel over contacts in the order they are found would make each update wait for
    // the one before, which wrote the same body. Contacts are dealt out in colours instead, no
    // colour touching a moving body twice, so the updates of one colour are independent and the
    // solver takes them several at a time. Contacts with immovable things are coloured by their
    // moving body, solved after the others, and never write to the immovable side.
    uint64_t* const masks = colourMask_.data();
    const bool twoSided = kinematic[bb] == 0;
    const uint64_t used = masks[ba] | (twoSided ? masks[bb] : 0);
    const int free = std::countr_one(used);
    const int shade = free < kColours - 1 ? free : kColours - 1;  // the last: one by one
    if (shade < kColours - 1) {
        masks[ba] |= uint64_t{1} << shade;
        if (twoSided) masks[bb] |= uint64_t{1} << shade;
    }
    const int colour = twoSided ? shade : kColours + shade;
    const auto rememberedIndex = static_cast<uint32_t>(rememberedNext_.size());
    // The records are written field by field: a whole record assembled on the stack and then
    // copied stalls on reading back, as wide loads, what was just written in narrow stores.
    Contact& c = coloured_[colour].emplace_back();
    c.a = ba;
    c.b = bb;
    c.nx = n.x;
    c.ny = n.y;
    c.nz = n.z;
    c.separation = contact.separation;
    c.impulse = 0.0f;
    const bool movable = k > 1e-12f;
    c.massFactor = movable ? 1.0f / k : 0.0f;
    ContactCold& cold = colouredCold_[colour].emplace_back();
    cold.force = previous != nullptr ? previous->force : 0.0f;
    // The sinkage is measured against the smaller shape.
    cold.loadScale = movable ? k / PairSize(colliders[a].size, colliders[b].size) : 0.0f;
    cold.colliderA = ca;
    cold.colliderB = cb;
    cold.remembered = rememberedIndex;
    cold.wasTouching = (before & kTouching) != 0;
    Remember(otherSlot, otherGeneration);
    return true;
}

void PhysicsWorld::EndPair(uint32_t owner, const Remembered& previous) {
    if ((previous.flags & kOverlapping) == 0) return;  // collisions end without a call
    // A partner that was switched off left without an exit call.
    if (slotGeneration_[previous.otherSlot] != previous.otherGeneration) return;
    PushEvent(EventKind::TriggerExit, owner, slotDense_[previous.otherSlot]);
}

int PhysicsWorld::ChooseSubsteps(float dt) {
    // Soft contacts sink under load by force / (mass * stiffness^2), and a substep h allows a
    // stiffness up to pi / (2 h): enough substeps that the worst-loaded contact, the share of
    // its load it carries as a preload aside (see Solve), sinks about kTargetSinkage of its
    // size. Changing the stiffness moves a crowd (a stiffer spring pushes out what a softer one
    // let sink), so the load it is chosen for rises at once but fades slowly, and the count
    // follows it smoothly.
    float worst = 0.0f;
    for (const StepBuffer<ContactCold>& cold : colouredCold_) {
        for (size_t i = 0; i < cold.size(); ++i)
            worst = std::max(worst, cold[i].force * cold[i].loadScale);
    }
    load_ = std::max(worst * (1.0f - kMaxPreload), load_ * kLoadMemory);
    const float omega = std::sqrt(load_ / kTargetSinkage);
    const float wanted = std::ceil(omega * dt / kOmegaH);
    int needed = kMinSubsteps;
    if (wanted >= static_cast<float>(kMaxSubsteps)) {
        needed = kMaxSubsteps;
    } else if (wanted > static_cast<float>(kMinSubsteps)) {
        needed = static_cast<int>(wanted);
    }
    // One fewer only once two fewer would do, or the count would flicker at a boundary.
    if (needed > substeps_) {
        substeps_ = needed;
    } else if (needed < substeps_ - 1) {
        --substeps_;
    }
    return substeps_;
}

#if defined(STICKFOLK_EIGHT_WIDE)
// The four-wide pass of Solve, eight wide: the same operations in the same order, lane by lane,
// so that a step gives the same numbers on every processor. A contact and a body are 32 bytes
// each, one row of eight floats, so eight of them turn into columns in one transpose.
template <bool TwoSided, bool Soft>
__attribute__((target("avx2"))) PhysicsWorld::Contact* PhysicsWorld::PassEight(
    Contact* begin, Contact* end, float* sums, const float* keeps, SolverBody* bodies,
    const PassTuning& tuning) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 springBias = _mm256_set1_ps(tuning.bias);
    const __m256 closeRate = _mm256_set1_ps(tuning.closeRate);
    const __m256 softScale = _mm256_set1_ps(tuning.softScale);
    const __m256 maxPush = _mm256_set1_ps(kMaxPushSpeed);
    Contact* c = begin;
    for (; end - c >= 8; c += 8, sums += 8, keeps += 8) {
        __m256 contact[8], a[8], b[8];
        float* va[8];
        float* vb[8];
        for (int l = 0; l < 8; ++l) {
            contact[l] = _mm256_loadu_ps(reinterpret_cast<const float*>(c + l));
            va[l] = reinterpret_cast<float*>(bodies + c[l].a);
            vb[l] = reinterpret_cast<float*>(bodies + c[l].b);
            a[l] = _mm256_load_ps(va[l]);
            b[l] = _mm256_load_ps(vb[l]);
        }
        Transpose8(contact);
        Transpose8(a);
        Transpose8(b);
        const __m256 nx = contact[2], ny = contact[3], nz = contact[4];
        const __m256 separation = contact[5], impulse = contact[6], massFactor = contact[7];
        const __m256 avx = a[0], avy = a[1], avz = a[2], aw = a[3];
        const __m256 adx = a[4], ady = a[5], adz = a[6], af = a[7];
        const __m256 bvx = b[0], bvy = b[1], bvz = b[2], bw = b[3];
        const __m256 bdx = b[4], bdy = b[5], bdz = b[6], bf = b[7];
        const __m256 sep = _mm256_add_ps(
            separation, _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, _mm256_sub_ps(bdx, adx)),
                                                    _mm256_mul_ps(ny, _mm256_sub_ps(bdy, ady))),
                                      _mm256_mul_ps(nz, _mm256_sub_ps(bdz, adz))));
        const __m256 vn = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, _mm256_sub_ps(bvx, avx)),
                                                      _mm256_mul_ps(ny, _mm256_sub_ps(bvy, avy))),
                                        _mm256_mul_ps(nz, _mm256_sub_ps(bvz, avz)));
        __m256 total;
        if constexpr (Soft) {
            const __m256 softMass = _mm256_mul_ps(massFactor, softScale);
            const __m256 springKeep = _mm256_loadu_ps(keeps);
            const __m256 spring = _mm256_sub_ps(
                _mm256_mul_ps(impulse, springKeep),
                _mm256_mul_ps(softMass, _mm256_add_ps(vn, _mm256_mul_ps(springBias, sep))));
            const __m256 capped =
                _mm256_sub_ps(impulse, _mm256_mul_ps(softMass, _mm256_sub_ps(vn, maxPush)));
            const __m256 inside = _mm256_min_ps(spring, capped);
            const __m256 apart = _mm256_sub_ps(
                impulse,
                _mm256_mul_ps(massFactor, _mm256_add_ps(vn, _mm256_mul_ps(sep, closeRate))));
            const __m256 isApart = _mm256_cmp_ps(sep, zero, _CMP_GE_OQ);
            total = _mm256_max_ps(_mm256_blendv_ps(inside, apart, isApart), zero);
        } else {
            total = _mm256_max_ps(
                _mm256_sub_ps(
                    impulse, _mm256_mul_ps(massFactor,
                                           _mm256_add_ps(vn, _mm256_mul_ps(_mm256_max_ps(sep, zero),
                                                                           closeRate)))),
                zero);
        }
        alignas(32) float totals[8];
        _mm256_store_ps(totals, total);
        for (int l = 0; l < 8; ++l)
            c[l].impulse = totals[l];
        const __m256 change = _mm256_sub_ps(total, impulse);
        const __m256 px = _mm256_mul_ps(nx, change), py = _mm256_mul_ps(ny, change),
                     pz = _mm256_mul_ps(nz, change);
        StoreFirstFour(va, _mm256_sub_ps(avx, _mm256_mul_ps(aw, px)),
                       _mm256_sub_ps(avy, _mm256_mul_ps(aw, py)),
                       _mm256_sub_ps(avz, _mm256_mul_ps(aw, pz)), aw);
        if constexpr (TwoSided) {
            StoreFirstFour(vb, _mm256_add_ps(bvx, _mm256_mul_ps(bw, px)),
                           _mm256_add_ps(bvy, _mm256_mul_ps(bw, py)),
                           _mm256_add_ps(bvz, _mm256_mul_ps(bw, pz)), bw);
        }
        // Frozen axes are rare: mend them after the fact, lane by lane (an integer test, as in
        // the four-wide pass).
        const __m256i frozen = _mm256_castps_si256(TwoSided ? _mm256_or_ps(af, bf) : af);
        if (!_mm256_testz_si256(frozen, frozen)) {
            for (int l = 0; l < 8; ++l) {
                reinterpret_cast<SolverBody*>(va[l])->KeepFrozen();
                if constexpr (TwoSided) reinterpret_cast<SolverBody*>(vb[l])->KeepFrozen();
            }
        }
        if constexpr (!Soft) {
            _mm256_storeu_ps(sums, _mm256_add_ps(_mm256_loadu_ps(sums), total));
        }
    }
    return c;
}
#endif

void PhysicsWorld::Solve(float dt) {
    static_assert(sizeof(Contact) == 32 && offsetof(Contact, nz) == 16,
                  "the four-wide pass reads a contact as two rows of four");
    static_assert(sizeof(SolverBody) == 32 && offsetof(SolverBody, dx) == 16,
                  "the four-wide pass reads a body as two rows of four");
    const FlushDenormals flush;
    const size_t n = bodies_.size();
    SolverBody* const bodies = solverBodies_.data();
    SolverExtra* const extra = solverExtra_.data();
    const int substeps = ChooseSubsteps(dt);
    stats_.substeps = static_cast<uint32_t>(substeps);
    const float h = dt / static_cast<float>(substeps);
    const float invH = 1.0f / h;
    // The contact spring: as stiff as the substep allows, heavily damped so that it never rings.
    const float omega = kOmegaH / h;
    const float a1 = 2.0f * kContactDamping + h * omega;
    const float a2 = h * omega * a1;
    const float a3 = 1.0f / (1.0f + a2);
    const float biasRate = omega / a1, massScale = a2 * a3, impulseScale = a3;
    const float keep = 1.0f - impulseScale;  // of an impulse, what the spring keeps
    for (size_t i = 0; i <= n; ++i) {
        SolverExtra& x = extra[i];
        x.damping = 1.0f / (1.0f + x.damping * h);
        x.px = x.py = x.pz = 0.0f;
    }
    // Last step's forces are the first guess of every substep: each substep starts by giving
    // the bodies the impulses that the contacts ended the previous substep with.
    // The spring holds a load (force per mass factor and size) up to `held` sinking at most
    // kTargetSinkage. A contact that carried more keeps that much more of its impulse from
    // substep to substep, a preload (at most kMaxPreload of its load, see ChooseSubsteps): it
    // sinks as if it carried only `held`.
    const float held = omega * omega * kTargetSinkage;
    for (int k = 0; k < kLists; ++k) {
        auto& list = coloured_[k];
        auto& cold = colouredCold_[k];
        springKeep_[k].resize(list.size());
        stepImpulse_[k].resize(list.size());
        float* keeps = springKeep_[k].data();
        float* sums = stepImpulse_[k].data();
        for (size_t i = 0; i < list.size(); ++i) {
            Contact& c = list[i];
            const float load = cold[i].force * cold[i].loadScale;
            keeps[i] = load > held ? 1.0f - held / load * impulseScale : keep;
            c.impulse = cold[i].force * h;
            sums[i] = 0.0f;
            SolverExtra& xa = extra[c.a];
            SolverExtra& xb = extra[c.b];  // nothing reads the push of an immovable body
            xa.px -= c.nx * c.impulse;
            xa.py -= c.ny * c.impulse;
            xa.pz -= c.nz * c.impulse;
            xb.px += c.nx * c.impulse;
            xb.py += c.ny * c.impulse;
            xb.pz += c.nz * c.impulse;
        }
    }
    // One pass of the soft contact over [begin, end). Apart, bodies may close the gap within the
    // substep and no more. Overlapping (with `soft`), a stiff, damped spring pushes them apart;
    // what it may add to the push that holds the present load is bounded, so that deep overlaps
    // part gently while a contact in the middle of a crowd still carries what it must. Without
    // `soft` (the relax pass) overlaps get no push: the speed that undid them does not stay in
    // the bodies, and the final impulses become the next substep's first guess. Clamps and
    // choices are written as selects: crowded contacts sit right at zero, where branches would
    // be mispredicted half the time.
    auto pass = [&](Contact* begin, Contact* end, float* sums, const float* keeps, auto twoSided,
                    auto soft) {
        // Everything the loop reads is copied into locals first: the body updates are float
        // stores, which the compiler must otherwise assume could change any float it reads.
        SolverBody* __restrict const all = bodies;
        const float springBias = biasRate, closeRate = invH;
        const float softScale = massScale;
        for (Contact* __restrict c = begin; c != end; ++c, ++sums, ++keeps) {
            const uint32_t ia = c->a, ib = c->b;
            const float nx = c->nx, ny = c->ny, nz = c->nz;
            const float impulse = c->impulse, massFactor = c->massFactor;
            SolverBody& ba = all[ia];
            SolverBody& bb = all[ib];
            const float s =
                c->separation + nx * (bb.dx - ba.dx) + ny * (bb.dy - ba.dy) + nz * (bb.dz - ba.dz);
            const float vn = nx * (bb.vx - ba.vx) + ny * (bb.vy - ba.vy) + nz * (bb.vz - ba.vz);
            float total;
            if constexpr (soft.value) {
                // Inside, the spring's push, or the capped push: whichever asks less. (Capped,
                // the bias is the cap plus what holds the present impulse, which cancels the
                // spring's leak exactly.)
                const float softMass = massFactor * softScale;
                const float spring = impulse * *keeps - softMass * (vn + springBias * s);
                const float capped = impulse - softMass * (vn - kMaxPushSpeed);
                const float inside = spring - Positive(spring - capped);
                const float apart = impulse - massFactor * (vn + s * closeRate);
                const float isApart = IsPositive(s);
                total = Positive(isApart * apart + (1.0f - isApart) * inside);
            } else {
                total = Positive(impulse - massFactor * (vn + Positive(s) * closeRate));
            }
            c->impulse = total;
            const float change = total - impulse;
            const float px = nx * change, py = ny * change, pz = nz * change;
            const float wa = ba.w;
            ba.vx -= wa * px;
            ba.vy -= wa * py;
            ba.vz -= wa * pz;
            if (ba.frozen != 0) ba.KeepFrozen();
            if constexpr (twoSided.value) {
                const float wb = bb.w;
                bb.vx += wb * px;
                bb.vy += wb * py;
                bb.vz += wb * pz;
                if (bb.frozen != 0) bb.KeepFrozen();
            }
            if constexpr (!soft.value) *sums += total;
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
#if defined(__SSE2__)
    // Four contacts of one colour at once: the same arithmetic as `pass`, lane by lane. A
    // contact's update is a long chain of dependent operations, so four chains side by side
    // keep the processor busy where one would leave it waiting.
    auto pass4 = [&](Contact* begin, Contact* end, float* sums, const float* keeps, auto twoSided,
                     auto soft) {
        SolverBody* __restrict const all = bodies;
        const __m128 zero = _mm_setzero_ps();
        const __m128 springBias = _mm_set1_ps(biasRate);
        const __m128 closeRate = _mm_set1_ps(invH), softScale = _mm_set1_ps(massScale);
        const __m128 maxPush = _mm_set1_ps(kMaxPushSpeed);
        Contact* c = begin;
        for (; end - c >= 4; c += 4, sums += 4, keeps += 4) {
            Contact* const four[4] = {c, c + 1, c + 2, c + 3};
            const Columns first = LoadColumns(four, offsetof(Contact, a));
            const Columns second = LoadColumns(four, offsetof(Contact, nz));
            const __m128 nx = first.z, ny = first.w;
            const __m128 nz = second.x, separation = second.y, impulse = second.z,
                         massFactor = second.w;
            SolverBody* const a[4] = {&all[c[0].a], &all[c[1].a], &all[c[2].a], &all[c[3].a]};
            SolverBody* const b[4] = {&all[c[0].b], &all[c[1].b], &all[c[2].b], &all[c[3].b]};
            Columns va = LoadColumns(a, offsetof(SolverBody, vx));
            const Columns da = LoadColumns(a, offsetof(SolverBody, dx));
            Columns vb = LoadColumns(b, offsetof(SolverBody, vx));
            const Columns db = LoadColumns(b, offsetof(SolverBody, dx));
            const __m128 avx = va.x, avy = va.y, avz = va.z, aw = va.w;
            const __m128 adx = da.x, ady = da.y, adz = da.z, af = da.w;
            const __m128 bvx = vb.x, bvy = vb.y, bvz = vb.z, bw = vb.w;
            const __m128 bdx = db.x, bdy = db.y, bdz = db.z, bf = db.w;
            const __m128 sep =
                _mm_add_ps(separation, _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, _mm_sub_ps(bdx, adx)),
                                                             _mm_mul_ps(ny, _mm_sub_ps(bdy, ady))),
                                                  _mm_mul_ps(nz, _mm_sub_ps(bdz, adz))));
            const __m128 vn = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, _mm_sub_ps(bvx, avx)),
                                                    _mm_mul_ps(ny, _mm_sub_ps(bvy, avy))),
                                         _mm_mul_ps(nz, _mm_sub_ps(bvz, avz)));
            __m128 total;
            if constexpr (soft.value) {
                const __m128 softMass = _mm_mul_ps(massFactor, softScale);
                const __m128 springKeep = _mm_loadu_ps(keeps);
                const __m128 spring =
                    _mm_sub_ps(_mm_mul_ps(impulse, springKeep),
                               _mm_mul_ps(softMass, _mm_add_ps(vn, _mm_mul_ps(springBias, sep))));
                const __m128 capped =
                    _mm_sub_ps(impulse, _mm_mul_ps(softMass, _mm_sub_ps(vn, maxPush)));
                const __m128 inside = _mm_min_ps(spring, capped);
                const __m128 apart = _mm_sub_ps(
                    impulse, _mm_mul_ps(massFactor, _mm_add_ps(vn, _mm_mul_ps(sep, closeRate))));
                const __m128 isApart = _mm_cmpge_ps(sep, zero);
                total = _mm_max_ps(
                    _mm_or_ps(_mm_and_ps(isApart, apart), _mm_andnot_ps(isApart, inside)), zero);
            } else {
                total = _mm_max_ps(
                    _mm_sub_ps(impulse, _mm_mul_ps(massFactor,
                                                   _mm_add_ps(vn, _mm_mul_ps(_mm_max_ps(sep, zero),
                                                                             closeRate)))),
                    zero);
            }
            alignas(16) float totals[4];
            _mm_store_ps(totals, total);
            c[0].impulse = totals[0];
            c[1].impulse = totals[1];
            c[2].impulse = totals[2];
            c[3].impulse = totals[3];
            const __m128 change = _mm_sub_ps(total, impulse);
            const __m128 px = _mm_mul_ps(nx, change), py = _mm_mul_ps(ny, change),
                         pz = _mm_mul_ps(nz, change);
            va.x = _mm_sub_ps(avx, _mm_mul_ps(aw, px));
            va.y = _mm_sub_ps(avy, _mm_mul_ps(aw, py));
            va.z = _mm_sub_ps(avz, _mm_mul_ps(aw, pz));
            StoreColumns(va, a, offsetof(SolverBody, vx));
            if constexpr (twoSided.value) {
                vb.x = _mm_add_ps(bvx, _mm_mul_ps(bw, px));
                vb.y = _mm_add_ps(bvy, _mm_mul_ps(bw, py));
                vb.z = _mm_add_ps(bvz, _mm_mul_ps(bw, pz));
                StoreColumns(vb, b, offsetof(SolverBody, vx));
            }
            // Frozen axes are rare: mend them after the fact, lane by lane.
            // (An integer test: the flags read as floats would be tiny ones, which count as zero.)
            const __m128i frozen = _mm_castps_si128(twoSided.value ? _mm_or_ps(af, bf) : af);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(frozen, _mm_setzero_si128())) != 0xFFFF) {
                for (int l = 0; l < 4; ++l) {
                    a[l]->KeepFrozen();
                    if constexpr (twoSided.value) b[l]->KeepFrozen();
                }
            }
            if constexpr (!soft.value) _mm_storeu_ps(sums, _mm_add_ps(_mm_loadu_ps(sums), total));
        }
        pass(c, end, sums, keeps, twoSided, soft);
    };
#else
    auto pass4 = pass;
#endif
#if defined(STICKFOLK_EIGHT_WIDE)
    const bool eightWide = EightWide() && useEightWide_;
    const PassTuning tuning{biasRate, invH, massScale};
#endif
    // Moving pairs colour by colour, then the contacts with immovable things.
    auto passes = [&](auto soft) {
        for (int k = 0; k < kLists; ++k) {
            auto& list = coloured_[k];
            if (list.empty()) continue;
            Contact* begin = list.data();
            Contact* end = begin + list.size();
            float* sums = stepImpulse_[k].data();
            const float* keeps = springKeep_[k].data();
            const bool oneByOne = k == kColours - 1 || k == kLists - 1;
#if defined(STICKFOLK_EIGHT_WIDE)
            if (eightWide && !oneByOne) {
                Contact* const wide = begin;
                begin = k < kColours
                            ? PassEight<true, soft.value>(begin, end, sums, keeps, bodies, tuning)
                            : PassEight<false, soft.value>(begin, end, sums, keeps, bodies, tuning);
                sums += begin - wide;
                keeps += begin - wide;
            }
#endif
            if (k < kColours) {
                if (oneByOne) {
                    pass(begin, end, sums, keeps, Yes{}, soft);
                } else {
                    pass4(begin, end, sums, keeps, Yes{}, soft);
                }
            } else if (oneByOne) {
                pass(begin, end, sums, keeps, No{}, soft);
            } else {
                pass4(begin, end, sums, keeps, No{}, soft);
            }
        }
    };
    // The velocity each body had before its contacts acted in the substep: what they gave it
    // is the rest of its velocity at the end, the same as summing the impulses they ended with.
    for (size_t i = 0; i < n; ++i) {
        SolverBody& b = bodies[i];
        SolverExtra& x = extra[i];
        x.px = b.vx - b.w * x.px;
        x.py = b.vy - b.w * x.py;
        x.pz = b.vz - b.w * x.pz;
    }
    for (int sub = 0; sub < substeps; ++sub) {
        for (size_t i = 0; i < n; ++i) {
            SolverBody& b = bodies[i];
            SolverExtra& x = extra[i];
            // What the contacts gave in the last substep, they give again.
            const float cx = b.vx - x.px, cy = b.vy - x.py, cz = b.vz - x.pz;
            b.vx = (b.vx + x.gx * h) * x.damping;
            b.vy = (b.vy + x.gy * h) * x.damping;
            b.vz = (b.vz + x.gz * h) * x.damping;
            x.px = b.vx;
            x.py = b.vy;
            x.pz = b.vz;
            b.vx += cx;
            b.vy += cy;
            b.vz += cz;
            if (b.frozen != 0) b.KeepFrozen();
        }
        passes(Yes{});
        for (size_t i = 0; i <= n; ++i) {
            SolverBody& b = bodies[i];
            b.dx += b.vx * h;
            b.dy += b.vy * h;
            b.dz += b.vz * h;
        }
        passes(No{});
    }
    for (int k = 0; k < kLists; ++k) {
        auto& list = coloured_[k];
        auto& cold = colouredCold_[k];
        for (size_t i = 0; i < list.size(); ++i)
            cold[i].force = list[i].impulse * invH;
    }
}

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
        if (rb->hasRotationTarget_) {
            t->SetRotation(rb->rotationTarget_);
            rb->hasRotationTarget_ = false;
        } else if (kinematic_[i] == 0 && rb->angularVelocity_ != Vector3(0.0f)) {
            Vector3 spin = rb->angularVelocity_;
            const RigidbodyConstraints c = rb->constraints_;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationX)) spin.x = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationY)) spin.y = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationZ)) spin.z = 0.0f;
            spin /= 1.0f + rb->angularDrag_ * dt;
            rb->angularVelocity_ = spin;
            const float rate = glm::length(spin);
            if (rate > 1e-6f)
                t->SetRotation(Math::AngleAxis(rate * dt, spin / rate) * t->rotation());
        }
    }
}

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

void PhysicsWorld::PrepareQueries() {
    // The index stays as built; the boxes follow their bodies so that queries see them moved.
    const auto none = static_cast<uint32_t>(bodies_.size());
    for (size_t k = 0; k < info_.size(); ++k) {
        const uint32_t body = info_[k].body;
        if (body == none) continue;
        const Vector3 d = solverBodies_[body].displacement();
        boxes_[k].min += d;
        boxes_[k].max += d;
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
            Refresh();
            if (!Alive(self) || !Alive(other)) return;
            if (!go->activeInHierarchy() || Doomed(go)) return;
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled() || DoomedComponent(c)) continue;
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

    // Destroy is deferred to the end of the frame; what was asked for counts as gone already.
    void Refresh() {
        const auto& queue = Object::pendingDestroys();
        for (; scanned_ < queue.size(); ++scanned_) {
            if (Object* o = queue[scanned_].Get()) doomed_.push_back(o);
        }
    }
    bool Doomed(const GameObject* go) const {
        if (doomed_.empty()) return false;
        for (const Transform* t = go->transform(); t != nullptr; t = t->parent()) {
            for (const Object* o : doomed_) {
                if (o == t->gameObject()) return true;
            }
        }
        return false;
    }
    bool DoomedComponent(const Component* c) const {
        if (doomed_.empty()) return false;
        for (const Object* o : doomed_) {
            if (o == c) return true;
        }
        return Doomed(c->gameObject());
    }
    bool Alive(const Collider* c) const { return c->index_.valid() && !DoomedComponent(c); }

    size_t scanned_ = 0;
    std::vector<const Object*> doomed_;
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
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    const Vector3 dir = direction / length;
    float best = maxDistance;
    Collider* bestCollider = nullptr;
    Vector3 bestNormal(0.0f);
    const auto mask = static_cast<uint32_t>(layerMask);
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
        maxT = best;
    });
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
        box.min -= Vector3(kContactOffset);
        box.max += Vector3(kContactOffset);
        boxes_[k] = box;
        buildSlot_[k] = rec.slot;
        buildGeneration_[k] = slotGeneration_[rec.slot];
    }
    queryIndexStale_ = true;
    pendingQuery_.clear();
}

void PhysicsWorld::PrepareQueryIndex() {
    if (!queryIndexStale_) return;
    grid_.Build(boxes_.data(), static_cast<uint32_t>(boxes_.size()), kCellFactor * typicalExtent_);
    queryIndexStale_ = false;
}

}  // namespace detail

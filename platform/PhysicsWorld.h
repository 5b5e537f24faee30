#pragma once
// The physics of one engine boot: bodies, colliders, the step, contact events and queries.
//
// What it guarantees:
// - Dynamic bodies are pushed out of static colliders, kinematic bodies and each other, and stay
//   out under steady loads: thousands of equal spheres pulled to one point pack into a tight
//   disc instead of sinking into each other, and a body resting on the ground stays on it.
// - The cost of a step grows linearly with the number of colliders (see SpatialHash).
// - Contact events are collected during the step and delivered after it: OnTriggerEnter / Exit
//   for pairs with a trigger (when at least one side has a body), OnCollisionEnter once when a
//   non-trigger pair with a dynamic body starts touching. Each goes to the live components of
//   both colliders' objects and of each body's object when that is another one. A component
//   whose object is deactivated or destroyed during the delivery hears nothing more, and a
//   collider switched off, deactivated or destroyed meanwhile takes part in no further call.
//
// How a step works (Engine::Phase::FixedStep, after FixedUpdate):
//  1. Bodies read their pose from their Transform and apply gravity, forces and drag to their
//     velocity; colliders build their world shapes from their Transforms.
//  2. Broad phase: the spatial hash finds the pairs whose boxes (grown by the distance the
//     bodies can cover in the step) overlap, filtered by the layer matrix.
//  3. Narrow phase: each pair gets a contact (normal, separation, point) from its two shapes.
//     Pairs are kept per collider, sorted by the partner's slot, so this step's pairs are matched
//     with the last step's by a merge: that is how enter and exit are told apart and how the last
//     step's impulse is found again.
//  4. Velocities: sequential impulses over the contacts, started from the last step's impulses
//     (warm starting). This is what keeps a large crowd tight: the pressure in the middle of a
//     crowd of thousands is carried over from step to step instead of being rebuilt by a few
//     iterations each step, which could only ever propagate a push a few bodies deep. Contacts
//     a little apart are kept as speculative ones (they only stop bodies closing the gap within
//     the step), so fast bodies do not tunnel through thin walls or each other. No restitution
//     and no friction: stickmen slide and do not spin.
//  5. Positions: velocities move the bodies, then a few position iterations push overlapping
//     pairs apart by a fraction of the overlap beyond a small slop. These corrections move
//     bodies without changing their velocity, so they never add energy; linearised along each
//     contact normal they need no new narrow phase.
//  6. Poses go back to the Transforms, events are worked out, then delivered.
// Per body and contact this is a few dozen flops on packed arrays, with no allocation once the
// buffers have grown, no islands and no contact objects to create or free.
#include <cstdint>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/SpatialHash.h"

class Collider;
class Rigidbody;

namespace detail {

enum class ShapeType : uint8_t { Sphere, Capsule, Box };

// A collider in world space.
struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    Vector3 center{0.0f};            // the middle of the sphere, capsule segment or box
    float radius = 0.0f;             // sphere, capsule
    Vector3 axis{0.0f, 1.0f, 0.0f};  // capsule: unit direction of its segment
    float halfLength = 0.0f;         // capsule: half the segment between the two cap centres
    Vector3 halfExtents{0.0f};       // box
    glm::mat3 rotation{1.0f};        // box: its axes in world space, as columns
};

// Normal from shape a towards shape b; separation negative while they overlap; the point lies
// midway between the two surfaces.
struct ShapeContact {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
    Vector3 point{0.0f};
};

Aabb ShapeBounds(const WorldShape& shape);
// Whether the shapes are closer than maxSeparation, and how.
bool CollideShapes(const WorldShape& a, const WorldShape& b, float maxSeparation,
                   ShapeContact& out);
// The entry distance and normal of a ray (unit direction) into the shape within maxDistance. A
// ray starting inside the shape misses it.
bool RaycastShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
                  float maxDistance, float& distance, Vector3& normal);

// Settings of the boot (Physics.cpp resets them at every boot).
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t collides[32];  // bit b of collides[a]: layers a and b meet
    bool queriesHitTriggers = true;
};
PhysicsSettings& CurrentPhysicsSettings();

class PhysicsWorld {
public:
    // Tuning of the step. Distances in world units.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr float kContactOffset = 0.01f;  // pairs this close count as touching
    static constexpr float kSlop = 0.005f;          // overlap left alone by position correction
    static constexpr float kPositionBeta = 0.2f;    // share of the overlap removed per iteration
    static constexpr float kMaxCorrection = 0.2f;   // largest push per iteration

    struct Stats {
        uint64_t steps = 0;
        uint64_t boxTests = 0;      // last step: box-against-box tests of the broad phase
        uint32_t candidates = 0;    // last step: pairs handed to the narrow phase
        uint32_t contacts = 0;      // last step: contacts solved
        uint32_t triggerPairs = 0;  // last step: trigger pairs overlapping
        uint32_t bodies = 0;
        uint32_t colliders = 0;
        float cellSize = 0.0f;
    };

    // The world of this boot, made on first use (the engine must be running).
    static PhysicsWorld* Get();
    // The world of this boot if one was made, else null.
    static PhysicsWorld* Current();

    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);

    void Step(float dt);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit* hit);
    void Overlap(const WorldShape& shape, int layerMask, bool hitTriggers,
                 std::vector<Collider*>& out);
    void SyncTransforms();

    // The body a collider belongs to now (refreshing the collider's link when it is stale).
    static Rigidbody* ResolveBody(const Collider* collider);

    const Stats& stats() const { return stats_; }

private:
    struct BodyRecord {
        Rigidbody* rigidbody;
    };
    struct ColliderRecord {
        Collider* collider;
        uint32_t slot;
        WorldShape shape;
    };
    // Per collider, for the broad phase filter.
    struct PairInfo {
        uint32_t body;  // dense body index; bodyCount for none
        uint32_t slot;
        uint8_t layer;
        uint8_t flags;
    };
    // A pair remembered from one step to the next, kept under the collider of lower slot.
    struct Remembered {
        uint32_t otherSlot;
        uint32_t otherGeneration;
        float impulse;
        uint8_t flags;
    };
    struct Contact {
        uint32_t a, b;  // dense body indices; bodyCount is the static world
        Vector3 normal;
        float separation;
        float impulse;
        float massFactor;  // 1 / (effective inverse mass along the normal)
    };
    struct ContactExtra {
        uint32_t colliderA, colliderB;
        uint32_t remembered;  // index into the pairs of this step
        Vector3 point;
        Vector3 relativeVelocity;  // a's minus b's
        bool wasTouching;
    };
    enum class EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Vector3 point{0.0f};
        Vector3 normal{0.0f};  // from a towards b
        Vector3 relativeVelocity{0.0f};
        Vector3 impulse{0.0f};  // given to b
        float separation = 0.0f;
    };
    class Delivery;

    static constexpr uint8_t kTrigger = 1, kHasBody = 2, kDynamic = 4;
    static constexpr uint8_t kOverlapping = 1, kTouching = 2;

    uint32_t AllocateSlot();
    void GatherBodies(float dt, const Vector3& gravity);
    void GatherColliders(float dt);
    void FindCandidates(const PhysicsSettings& settings);
    void BuildContacts(float dt);
    void ProcessPair(uint32_t a, uint32_t b, const Remembered* previous, float dt);
    void EndPair(uint32_t owner, const Remembered& previous);
    void SolveVelocities(float dt);
    void SolvePositions(float dt);
    void WriteBack(float dt);
    void FinishContacts();
    void PrepareQueries();
    void Deliver();
    Event& PushEvent(EventKind kind, uint32_t a, uint32_t b);
    Collider* QueryCandidate(uint32_t buildIndex) const;

    std::vector<BodyRecord> bodies_;
    std::vector<ColliderRecord> colliders_;
    // Slots give colliders a stable identity; a generation tells reuses apart.
    std::vector<uint32_t> slotGeneration_;
    std::vector<uint32_t> slotDense_;
    std::vector<uint32_t> slotRememberedBegin_;
    std::vector<uint32_t> slotRememberedCount_;
    std::vector<uint32_t> freeSlots_;
    uint32_t bodyVersion_ = 0;

    // Step buffers, kept to avoid allocating.
    std::vector<Vector3> position_, velocity_, inverseMass_, displacement_;
    std::vector<uint8_t> kinematic_;
    std::vector<Aabb> boxes_;
    std::vector<PairInfo> info_;
    std::vector<uint64_t> candidates_;  // owner (dense) << 32 | other (dense)
    std::vector<uint32_t> candidateStart_;
    std::vector<uint32_t> candidateOther_;
    std::vector<Remembered> remembered_, rememberedNext_;
    std::vector<Contact> contacts_;
    std::vector<ContactExtra> contactExtras_;
    std::vector<Event> events_;
    float lastDt_ = 0.0f;

    // The query index: the broad phase of the last step, by the colliders it was built from.
    SpatialHash grid_;
    std::vector<uint32_t> buildSlot_, buildGeneration_;
    std::vector<uint64_t> pendingQuery_;  // slot << 32 | generation of colliders added since

    Stats stats_;
};

}  // namespace detail

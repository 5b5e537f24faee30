#pragma once
// The physics of one engine boot: bodies, colliders, the step, contact events and queries.
//
// What it guarantees:
// - Dynamic bodies are pushed out of static colliders, kinematic bodies and each other, and come
//   to rest: thousands of equal spheres pulled hard towards one point pack into a still disc,
//   the deepest overlap a small share of a radius, and a body on the ground stays on it.
// - The cost of a step grows linearly with the colliders (see SpatialHash), and with the load
//   only as far as the load needs stiffer contacts (see ChooseSubsteps).
// - Contact events are collected during the step and delivered after it: OnTriggerEnter / Exit
//   for pairs with a trigger (when at least one side has a body), OnCollisionEnter once when a
//   non-trigger pair with a dynamic body starts touching. Each goes to the live components of
//   both colliders' objects and of each body's object when that is another one. A component
//   whose object is deactivated or destroyed during the delivery hears nothing more, and a
//   collider switched off, deactivated or destroyed meanwhile takes part in no further call.
//
// How a step works (Engine::Phase::FixedStep, after FixedUpdate):
//  1. Bodies read their pose from their Transform; colliders build their world shapes.
//  2. Broad phase: the pairs whose boxes (swept along the bodies' travel in the step and grown
//     by what their accelerations may add) overlap, filtered by the layer matrix. Most steps
//     find them among the pairs of an earlier step's fat boxes (see ReusePairs); otherwise the
//     spatial hash finds them anew. Queries build their own index when they first need one.
//  3. Narrow phase: each pair gets a contact (normal, separation, point). Pairs are kept per
//     collider, sorted by the partner's slot, so this step's pairs are matched with the last
//     step's by a merge: that tells enter from exit and finds the last step's force again.
//     Where the contacts are the last step's, as in most steps of a crowd at rest, they are kept
//     and only measured anew (see KeepContacts).
//  4. Solver: soft contacts in substeps. Each substep applies gravity and forces, gives every
//     contact the impulse it ended the last substep with, solves the contacts once (a stiff,
//     heavily damped spring against overlap; bodies still apart may close their gap and no
//     more), moves the bodies, and solves them once more without the spring ("relax"), so that
//     the speed that undid an overlap does not stay in the bodies.
//     Why this and not the classic rigid solvers: a crowd pulled to a point is a deep pile, the
//     contacts in its middle carrying the pull of every body outside them. Rigid contacts
//     (sequential impulses or position projection, warm started or not) either never build that
//     pressure (a few iterations only carry a push a few bodies deep, and the crowd sinks into
//     itself), or, carrying it over from step to step, turn the least change of geometry under
//     such forces into speed: the crowd boils. A soft contact is an implicit spring: it stays
//     calm under any load and sinks by force / (mass * stiffness^2). Substeps allow the stiffness
//     (up to a quarter of the substep rate), so the number of substeps follows the load, from
//     four for ordinary scenes up to what keeps the worst-loaded contact of a packed crowd
//     sinking only a little. The loads of a pile are uneven: a few contacts on the chains of
//     force through it carry several times what most do. Those carry part of their load over
//     from substep to substep as a preload, like a rigid contact, and sink as if they carried
//     only what the stiffness holds; the substeps are chosen for the share of the worst load
//     left to the spring. No restitution, no friction: stickmen slide and do not spin.
//     Contacts are dealt out in colours (no colour touches a moving body twice), so that the
//     updates of one colour are independent and are solved several at a time: the contact pass
//     is written once over a lanes type (Lanes.h, ContactPass.h) and runs four wide on SSE2 and
//     NEON, eight on processors with AVX2, one at a time without SIMD, all with the same
//     numbers; contacts with immovable things are solved one-sided, after the others. Per contact
//     and pass this is a few dozen flops on 32-byte records (bodies are 32 bytes too, so a crowd
//     stays in the nearer caches), with no allocation once the buffers have grown, no islands and
//     no contact objects. Tiny (denormal) floats count as zero while solving.
//  5. Poses go back to the Transforms; trigger pairs are judged where the bodies got to (a
//     body moved into a gate enters it in the step that moved it); events are delivered.
//
// Where each stage lives: PhysicsWorld.cpp (the world of a boot, registration, the step, bodies
// in and out), BroadPhase.cpp (2), NarrowPhase.cpp (3), ContactSolver.cpp and
// ContactPassAvx2.cpp (4), ContactEvents.cpp (5: how pairs ended, delivery), Queries.cpp
// (raycasts, overlaps), Shapes.cpp (the geometry of shapes the narrow phase and queries use).
#include <cstdint>
#include <vector>

#include "platform/core/BootService.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/ContactSolver.h"
#include "platform/physics/internal/PhysicsSettings.h"
#include "platform/physics/internal/Shapes.h"
#include "platform/physics/internal/SpatialHash.h"
#include "platform/physics/internal/StepTools.h"

class Collider;
class Rigidbody;

namespace detail {

class PhysicsWorld {
public:
    // Tuning of the step. Distances in world units.
    static constexpr float kContactOffset = 0.01f;  // pairs this close count as touching
    static constexpr int kMinSubsteps = 4;
    static constexpr int kMaxSubsteps = 32;
    // How far the worst-loaded contact may sink, by the spring model, as a share of its size
    // (the smaller radius or half extent of the two shapes); the substeps follow from it. In a
    // packed crowd the worst-loaded contact sinks about what the model says, the others less.
    static constexpr float kTargetSinkage = 0.2f;
    static constexpr float kCellFactor = 1.3f;  // grid cells per typical dynamic extent
    static constexpr float kSkin = 0.25f;  // fat boxes grow by this share of the typical extent
    static constexpr float kContactDamping = 10.0f;     // damping ratio of the contact spring
    static constexpr float kMaxPushSpeed = 2.0f;        // overlaps part no faster than this
    static constexpr float kLoadMemory = 0.9f;          // per step: how slowly a past load fades
    static constexpr float kAccelerationReach = 0.05f;  // see Reach
    // The contact spring's stiffness times the substep: a quarter of the substep rate.
    static constexpr float kOmegaH = 1.5707964f;
    // The largest share of its load that a contact loaded beyond what the stiffness holds
    // carries as a preload (see Solve). Much more, and the middle of a deep pile shivers.
    static constexpr float kMaxPreload = 0.6f;
    // Steps in a row that one substep fewer must have been enough before it is dropped.
    static constexpr int kSubstepDropSteps = 25;

    struct Stats {
        uint64_t steps = 0;
        uint64_t boxTests = 0;      // last step: box-against-box tests of the broad phase
        uint32_t candidates = 0;    // last step: pairs handed to the narrow phase
        uint32_t contacts = 0;      // last step: contacts solved
        uint32_t triggerPairs = 0;  // last step: trigger pairs overlapping
        uint32_t bodies = 0;
        uint32_t colliders = 0;
        float cellSize = 0.0f;
        uint32_t substeps = 0;      // last step
        bool pairsReused = false;   // last step: the pairs came from the cache (see ReusePairs)
        bool contactsKept = false;  // last step: the contacts were the last step's (KeepContacts)
        LanesForm lanes = LanesForm::Scalar;  // last step: the form of the contact pass
    };

    // The world of this boot, made on first use (the engine must be running).
    static PhysicsWorld* Get() { return BootService<PhysicsWorld>::Get(); }
    // The world of this boot if one was made, else null.
    static PhysicsWorld* Current() { return BootService<PhysicsWorld>::Current(); }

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
    // Whether steps may find their pairs among an earlier step's (on by default). The pairs are
    // the same either way; checks and benchmarks switch it off to compare.
    void SetReusePairs(bool reuse) { reusePairs_ = reuse; }
    // The form of the contact pass steps use (see Lanes.h): by default the widest this processor
    // runs, and that one for a form it cannot. The numbers are the same with every form; checks
    // choose one to compare.
    void SetLanes(LanesForm form) { lanes_ = LanesFormRuns(form) ? form : BestLanesForm(); }
    LanesForm lanes() const { return lanes_; }

private:
    friend class BootService<PhysicsWorld>;
    PhysicsWorld();

    struct BodyRecord {
        Rigidbody* rigidbody;
    };
    struct ColliderRecord {
        Collider* collider;
        uint32_t slot;
        float size;  // what a contact's sinkage is measured against (see ShapeSize)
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
        float force;  // the contact's force at the end of that step
        uint8_t flags;
    };
    // A pair with a trigger, judged once the bodies have moved.
    struct PendingTrigger {
        uint32_t a, b;        // colliders (dense)
        uint32_t remembered;  // index into the pairs of this step
        uint8_t before;       // its flags in the last step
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
    void GatherColliders();
    void FindCandidates(const PhysicsSettings& settings);
    bool Admit(const PhysicsSettings& settings, uint32_t i, uint32_t j, uint64_t& pair) const;
    void FindPairs(const PhysicsSettings& settings);
    bool ReusePairs(const PhysicsSettings& settings);
    void PrepareQueryIndex();
    void BuildContacts();
    bool KeepContacts();
    float ContactReach(uint32_t a, uint32_t b, bool wasContact) const;
    bool ProcessPair(uint32_t a, uint32_t b, const Remembered* previous);
    bool ProcessTriggerPair(uint32_t a, uint32_t b, uint8_t before);
    void Remember(uint32_t otherSlot, uint32_t otherGeneration);
    void EndPair(uint32_t owner, const Remembered& previous);
    void FinishTriggers();
    void FinishContact(const Contact& c, const ContactCold& cold, float stepImpulse);
    int ChooseSubsteps(float dt);
    void Reach(uint32_t body, float dt);
    void Solve(float dt);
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

    // Step buffers, kept to avoid allocating.
    std::vector<SolverBody> solverBodies_;
    std::vector<SolverExtra> solverExtra_;
    std::vector<Vector3> position_;
    std::vector<Vector3> startVelocity_;  // per body, as the step began
    // Per body, see Reach: where its velocity takes it in the step, and how much further its
    // acceleration may (side by side: a contact reads both for both its bodies).
    struct alignas(16) Motion {
        Vector3 travel{0.0f};
        float reach = 0.0f;
    };
    std::vector<Motion> motion_;
    float load_ = 0.0f;  // the load the substeps are chosen for (see ChooseSubsteps)
    int substeps_ = kMinSubsteps;
    int calmSteps_ = 0;  // steps in a row that fewer substeps would have done
    std::vector<uint8_t> kinematic_;
    std::vector<Aabb> boxes_;
    // Each box as two rows, (min, -max) and (max, -min): two boxes overlap where no number of
    // the one's first row is above the other's second.
    struct alignas(32) BoxRows {
        float low[8];
        float high[8];
    };
    std::vector<BoxRows> boxRows_;
    std::vector<PairInfo> info_;
    StepBuffer<uint64_t> candidates_;      // owner (dense) << 32 | other (dense)
    std::vector<uint8_t> paired_;          // per candidate: whether it is remembered (a contact)
    StepBuffer<uint64_t> lastCandidates_;  // the last step's candidates_ and paired_, see
    std::vector<uint8_t> lastPaired_;      // KeepContacts
    bool keepable_ = false;                // whether the last step's contacts may be kept
    std::vector<uint32_t> slotCount_;      // BuildContacts' sort by partner slot
    std::vector<uint64_t> bySlot_;
    std::vector<uint32_t> candidateStart_;
    std::vector<uint32_t> candidateIndex_;
    StepBuffer<Remembered> remembered_, rememberedNext_;
    std::vector<PendingTrigger> triggers_;
    // Contacts by colour: in one colour list no two contacts touch the same moving body, so the
    // solver takes them several at a time. Lists [0, kColours) hold contacts between two moving
    // bodies, [kColours, kLists) contacts with immovable things (only their first body moves);
    // the last list of each kind takes what has no colour left and is solved one by one.
    static constexpr int kColours = 32;
    static constexpr int kLists = 2 * kColours;
    StepBuffer<Contact> coloured_[kLists];
    StepBuffer<ContactCold> colouredCold_[kLists];
    // Per contact, parallel to coloured_: of its impulse, what its spring keeps (see Solve).
    StepBuffer<float> springKeep_[kLists];
    StepBuffer<float> stepImpulse_[kLists];  // per contact, parallel to coloured_: over the step
    std::vector<uint64_t> colourMask_;       // per body: the colours its contacts took
    std::vector<Event> events_;

    // The pairs of the fat boxes of an earlier step, and what they were found for (see
    // ReusePairs).
    static constexpr uint8_t kStays = 0, kMoves = 1, kLoose = 2;
    float typicalExtent_ = 1.0f;  // of a dynamic collider's box
    float skin_ = 0.0f;
    SpatialHash pairGrid_;
    std::vector<Aabb> fat_;
    std::vector<uint64_t> cachedPairs_;  // owner (dense) << 32 | other (dense)
    std::vector<PairInfo> cachedInfo_;
    std::vector<uint32_t> cachedGeneration_;
    uint32_t cachedCollides_[32] = {};
    bool pairsCached_ = false;
    bool reusePairs_ = true;
    LanesForm lanes_ = BestLanesForm();
    std::vector<uint8_t> placing_;
    uint64_t searchCost_ = 0, looseCost_ = 0;    // in box tests, see ReusePairs
    static constexpr uint64_t kLookUpCost = 96;  // a look-up's own work, in box tests
    std::vector<uint32_t> staying_, loose_;

    // The query index: the colliders of the last step where they got to, built when a query
    // first needs it.
    SpatialHash grid_;
    bool queryIndexStale_ = false;
    std::vector<uint32_t> buildSlot_, buildGeneration_;
    std::vector<uint64_t> pendingQuery_;  // slot << 32 | generation of colliders added since

    Stats stats_;
};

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

}  // namespace detail

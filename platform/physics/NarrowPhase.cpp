// Narrow phase: each candidate pair measured as a contact (normal, separation), matched with the
// pair of the last step to tell enter from exit and find its force again, and dealt into the
// solver's colour lists; or, where the contacts are the last step's, those kept and measured
// anew (KeepContacts).
#include <algorithm>
#include <bit>

#include "platform/physics/internal/PhysicsWorld.h"

namespace detail {

namespace {

// The size that a contact's sinkage is measured against: the smaller shape, where a flat box
// (a plane) does not count.
float PairSize(float a, float b) {
    constexpr float kSmallest = 0.01f;
    if (a < kSmallest) return std::max(b, kSmallest);
    if (b < kSmallest) return std::max(a, kSmallest);
    return std::min(a, b);
}

}  // namespace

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

}  // namespace detail

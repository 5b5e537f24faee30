/*
 * Steps a world of rigid bodies at the engine's fixed rate and answers ray and overlap queries.
 * Colliders and bodies sit in dense arrays that removal reorders, so what is remembered across
 * steps goes by a collider's slot and generation. A step copies the bodies and colliders into flat
 * arrays, finds close pairs in a grid, turns them into contacts, solves velocities and then
 * displacements, writes the transforms and only then calls the components. Queries use the grid of
 * the last step or of SyncTransforms, plus a list of colliders added since.
 */
#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Collision.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/EngineCore.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace detail {

namespace {

PhysicsWorld* world_ = nullptr;
uint64_t worldGeneration_ = 0;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The world of a boot.

PhysicsWorld* PhysicsWorld::Current() {
    // The pointer alone is not enough: it may belong to an earlier boot, or the engine may have
    // stopped. Both give null, so callers must check.
    if (world_ != nullptr && worldGeneration_ == Engine::bootGeneration() && Engine::isRunning())
        return world_;
    return nullptr;
}

// Creates the world on first use within a boot and registers its step and its deletion along with
// it. Answers null while the engine is not running.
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
    ++bodyVersion_;
    // Colliders at or below the body may belong to it now.
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true))
        c->link_.dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    if (!body->index_.valid()) return;
    const uint32_t i = body->index_.value;
    // The last entry fills the gap. The removed body's index is cleared after that, because when
    // it is itself the last entry the next line writes its index back. Colliders that cached this
    // body need no notice: ResolveBody checks that the index is still valid.
    bodies_[i] = bodies_.back();
    bodies_[i].rigidbody->index_.value = i;
    bodies_.pop_back();
    body->index_.value = WorldIndex::kNone;
    ++bodyVersion_;
}

// A slot stays with a collider while it is registered, whereas its dense index changes when others
// are removed. A reused slot keeps the generation RemoveCollider raised, so keys made for its
// former owner no longer match.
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
    colliders_.push_back({collider, slot, WorldShape{}});
    slotDense_[slot] = dense;
    slotRememberedCount_[slot] = 0;
    // The grid does not hold this collider until the next build, so queries test it from this
    // list. The key packs slot and generation, and a collider removed in the meantime fails the
    // generation check.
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
    // The last collider fills the gap, and both its own index and its slot's entry must follow it.
    // The removed collider's index is cleared afterwards, as it may itself have been the last.
    colliders_[dense] = colliders_.back();
    colliders_[dense].collider->index_.value = dense;
    slotDense_[colliders_[dense].slot] = dense;
    colliders_.pop_back();
    collider->index_.value = WorldIndex::kNone;
}

// Finds the nearest registered body at or above the collider's object. The answer is cached, even
// when it is "none", and reused while the link is not dirty and the direct parent is the same;
// this is why AddBody marks the colliders below a new body dirty.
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
    // The order is fixed by the data: GatherColliders reads the velocities and kinematic flags of
    // GatherBodies, contacts need the candidates, and the position pass starts from the solved
    // velocities.
    GatherBodies(dt, settings.gravity);
    GatherColliders(dt);
    FindCandidates(settings);
    BuildContacts(dt);
    SolveVelocities(dt);
    SolvePositions(dt);
    WriteBack(dt);
    FinishContacts();
    PrepareQueries();
    lastDt_ = dt;
    ++stats_.steps;
    stats_.boxTests = grid_.boxTests();
    stats_.candidates = static_cast<uint32_t>(candidates_.size());
    stats_.contacts = static_cast<uint32_t>(contacts_.size());
    stats_.bodies = static_cast<uint32_t>(bodies_.size());
    stats_.colliders = static_cast<uint32_t>(colliders_.size());
    stats_.cellSize = grid_.baseCellSize();
    // Comes last, when transforms, remembered pairs and query boxes are up to date, so the called
    // components may query the world or switch colliders off.
    Deliver();
}

// Copies the bodies' state into arrays and works out the velocity each enters the solver with. The
// arrays have one entry more than there are bodies, so a collider without a body can use index n
// like any other.
void PhysicsWorld::GatherBodies(float dt, const Vector3& gravity) {
    const size_t n = bodies_.size();
    position_.resize(n + 1);
    velocity_.resize(n + 1);
    inverseMass_.resize(n + 1);
    displacement_.resize(n + 1);
    kinematic_.resize(n + 1);
    for (size_t i = 0; i < n; ++i) {
        Rigidbody* rb = bodies_[i].rigidbody;
        Transform* t = rb->gameObject()->transform();
        if (!rb->isKinematic_ && rb->hasMoveTarget_) {
            t->SetPosition(rb->moveTarget_);  // a dynamic body is placed, not driven
            rb->hasMoveTarget_ = false;
        }
        const Vector3 p = t->position();
        Vector3 v(0.0f), w(0.0f);
        if (rb->isKinematic_) {
            // The velocity that reaches the target in exactly this step, so contacts feel the
            // push: 0.1 away with dt 0.02 gives a speed of 5. The inverse mass stays zero, so no
            // contact changes it.
            if (rb->hasMoveTarget_) v = (rb->moveTarget_ - p) / dt;
            rb->hasMoveTarget_ = false;
            kinematic_[i] = 1;
        } else {
            const Vector3 pull = rb->useGravity_ ? rb->acceleration_ + gravity : rb->acceleration_;
            // Drag divides instead of subtracting, so it slows a body but cannot reverse it: speed
            // 10 with drag 1 and dt 0.02 becomes 10 / 1.02, about 9.8.
            v = (rb->velocity_ + rb->velocityChange_ + pull * dt) / (1.0f + rb->drag_ * dt);
            w = Vector3(1.0f / rb->mass_);
            const RigidbodyConstraints c = rb->constraints_;
            // A frozen axis loses its inverse mass too; with only the velocity cleared, a contact
            // could still push the body along it.
            if (HasAny(c, RigidbodyConstraints::FreezePositionX)) v.x = w.x = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezePositionY)) v.y = w.y = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezePositionZ)) v.z = w.z = 0.0f;
            if (!Finite(v) || !Finite(p)) {
                Debug::LogError("Rigidbody on '" + rb->name() +
                                "' reached a non-finite state; it is stopped");
                v = Vector3(0.0f);
            }
            kinematic_[i] = 0;
        }
        // Pushes last for one step. Kinematic bodies drop them too, so nothing piled up is let
        // loose when one turns dynamic.
        rb->acceleration_ = Vector3(0.0f);
        rb->velocityChange_ = Vector3(0.0f);
        position_[i] = p;
        velocity_[i] = v;
        inverseMass_[i] = w;
        displacement_[i] = Vector3(0.0f);
    }
    // The last entry is the static world: it never moves and nothing moves it.
    position_[n] = velocity_[n] = inverseMass_[n] = displacement_[n] = Vector3(0.0f);
    kinematic_[n] = 1;
}

void PhysicsWorld::GatherColliders(float dt) {
    const auto n = static_cast<uint32_t>(colliders_.size());
    const auto none = static_cast<uint32_t>(bodies_.size());
    boxes_.resize(n);
    info_.resize(n);
    buildSlot_.resize(n);
    buildGeneration_.resize(n);
    float extents[64];
    int sampled = 0;
    // Every k-th dynamic collider tells the typical size; a few large ones do not sway a median.
    uint32_t dynamicCount = 0;
    for (uint32_t k = 0; k < n; ++k) {
        ColliderRecord& rec = colliders_[k];
        const Collider* c = rec.collider;
        const GameObject* go = c->gameObject();
        const Rigidbody* rb = ResolveBody(c);
        const uint32_t body = rb != nullptr ? rb->index_.value : none;
        c->BuildWorldShape(go->transform()->localToWorldMatrix(), rec.shape);
        Aabb box = ShapeBounds(rec.shape);
        float margin = kContactOffset;
        uint8_t flags = c->isTrigger_ ? kTrigger : 0;
        if (body != none) {
            flags |= kHasBody;
            if (kinematic_[body] == 0) flags |= kDynamic;
            // The box covers what the body can travel in the step, so a fast one meets what lies
            // in its path: speed 10 and dt 0.02 add 0.2 on each side.
            margin += glm::length(velocity_[body]) * dt;
        }
        box.min -= Vector3(margin);
        box.max += Vector3(margin);
        if ((flags & kDynamic) != 0) {
            const Vector3 size = box.max - box.min;
            const float extent = std::max(size.x, std::max(size.y, size.z));
            if (sampled < 64 && std::isfinite(extent)) {
                if (dynamicCount % std::max(1u, n / 64) == 0) extents[sampled++] = extent;
            }
            ++dynamicCount;
        }
        boxes_[k] = box;
        info_[k] = {body, rec.slot, static_cast<uint8_t>(go->layer()), flags};
        buildSlot_[k] = rec.slot;
        buildGeneration_[k] = slotGeneration_[rec.slot];
    }
    float cell = 1.0f;
    if (sampled > 0) {
        std::nth_element(extents, extents + sampled / 2, extents + sampled);
        // Twice the typical extent: a typical collider covers one or two cells a side and
        // shares them with few others.
        cell = 2.0f * extents[sampled / 2];
    }
    grid_.Build(boxes_.data(), n, std::clamp(cell, 0.05f, 64.0f));
    pendingQuery_.clear();
}

void PhysicsWorld::FindCandidates(const PhysicsSettings& settings) {
    candidates_.clear();
    const auto none = static_cast<uint32_t>(bodies_.size());
    grid_.ForEachPair([&](uint32_t i, uint32_t j) {
        const PairInfo& a = info_[i];
        const PairInfo& b = info_[j];
        // Two colliders without a body share the index none as well; they pass here and are
        // dropped by the flag tests below.
        if (a.body == b.body && a.body != none) return;  // two parts of one body
        if ((settings.collides[a.layer] >> b.layer & 1u) == 0) return;
        const uint8_t either = a.flags | b.flags;
        if ((either & kTrigger) != 0) {
            if ((either & kHasBody) == 0) return;  // triggers need a body on one side
        } else if ((either & kDynamic) == 0) {
            return;  // nothing here can be pushed
        }
        // The lower slot owns the pair. Slots stay put while dense indices move, so the next step
        // finds the pair under the same owner.
        const bool iOwns = a.slot < b.slot;
        const uint32_t owner = iOwns ? i : j, other = iOwns ? j : i;
        candidates_.push_back(uint64_t{owner} << 32 | other);
    });
}

void PhysicsWorld::BuildContacts(float dt) {
    const auto n = static_cast<uint32_t>(colliders_.size());
    // The pairs of each owner side by side (a counting sort by owner).
    candidateStart_.assign(n + 2, 0);
    // Counts go two places up so that the fill can use entry owner + 1 as its cursor. With three
    // colliders and owners 0, 0, 1, entries 0 to 3 read 0, 2, 3, 3 after the fill, and owner k's
    // pairs run from entry k to entry k + 1.
    for (const uint64_t c : candidates_)
        ++candidateStart_[(c >> 32) + 2];
    for (uint32_t k = 0; k < n; ++k)
        candidateStart_[k + 2] += candidateStart_[k + 1];
    candidateOther_.resize(candidates_.size());
    for (const uint64_t c : candidates_)
        candidateOther_[candidateStart_[(c >> 32) + 1]++] = static_cast<uint32_t>(c);

    rememberedNext_.clear();
    contacts_.clear();
    contactExtras_.clear();
    // Walks each owner's present pairs and its remembered ones side by side, both sorted by
    // partner slot. Remembered slots 2 and 5 against present slots 5 and 7 end the pair with 2,
    // continue 5 with its flags and impulse, and start 7 afresh.
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t slot = info_[k].slot;
        const uint32_t rememberedCount = slotRememberedCount_[slot];
        uint32_t* others = candidateOther_.data() + candidateStart_[k];
        const uint32_t count = candidateStart_[k + 1] - candidateStart_[k];
        if (count == 0 && rememberedCount == 0) continue;
        const Remembered* previous = remembered_.data() + slotRememberedBegin_[slot];
        // In partner slot order, as the remembered pairs are.
        for (uint32_t i = 1; i < count; ++i) {
            const uint32_t o = others[i];
            const uint32_t key = info_[o].slot;
            uint32_t j = i;
            for (; j > 0 && info_[others[j - 1]].slot > key; --j)
                others[j] = others[j - 1];
            others[j] = o;
        }
        const auto begin = static_cast<uint32_t>(rememberedNext_.size());
        uint32_t p = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t o = others[i];
            const uint32_t otherSlot = info_[o].slot;
            while (p < rememberedCount && previous[p].otherSlot < otherSlot)
                EndPair(k, previous[p++]);
            const Remembered* match = nullptr;
            if (p < rememberedCount && previous[p].otherSlot == otherSlot) {
                // Another generation means the partner was removed and its slot taken again: the
                // old pair ends and the new one starts without history.
                if (previous[p].otherGeneration == slotGeneration_[otherSlot]) {
                    match = &previous[p];
                } else {
                    EndPair(k, previous[p]);
                }
                ++p;
            }
            ProcessPair(k, o, match, dt);
        }
        while (p < rememberedCount)
            EndPair(k, previous[p++]);
        // Overwritten only after the old range was read. The new range refers to rememberedNext_,
        // which becomes remembered_ in FinishContacts.
        slotRememberedBegin_[slot] = begin;
        slotRememberedCount_[slot] = static_cast<uint32_t>(rememberedNext_.size()) - begin;
    }
}

void PhysicsWorld::ProcessPair(uint32_t a, uint32_t b, const Remembered* previous, float dt) {
    const PairInfo& ia = info_[a];
    const PairInfo& ib = info_[b];
    const WorldShape& sa = colliders_[a].shape;
    const WorldShape& sb = colliders_[b].shape;
    const uint8_t before = previous != nullptr ? previous->flags : 0;
    const uint32_t otherGeneration = slotGeneration_[ib.slot];
    ShapeContact contact;
    if (((ia.flags | ib.flags) & kTrigger) != 0) {
        if (CollideShapes(sa, sb, 0.0f, contact)) {
            ++stats_.triggerPairs;
            if ((before & kOverlapping) == 0) PushEvent(EventKind::TriggerEnter, a, b);
            rememberedNext_.push_back({ib.slot, otherGeneration, 0.0f, kOverlapping});
        } else if ((before & kOverlapping) != 0) {
            PushEvent(EventKind::TriggerExit, a, b);
        }
        return;
    }
    // A pair that stopped being a trigger pair has left the trigger.
    if ((before & kOverlapping) != 0) PushEvent(EventKind::TriggerExit, a, b);
    const uint32_t ba = ia.body, bb = ib.body;
    const Vector3 va = velocity_[ba], vb = velocity_[bb];
    // Anything the two could close within the step is a (speculative) contact.
    const float reach = (glm::length(va) + glm::length(vb)) * dt + 2.0f * kContactOffset;
    if (!CollideShapes(sa, sb, reach, contact)) return;
    const Vector3 n = contact.normal;
    // The pair's inverse mass along the normal. A body of mass 2 against the static world gives
    // 0.5 and a factor of 2; when neither side can move that way the factor is 0, and the contact
    // is tracked but pushes nothing.
    const float k = glm::dot(n, inverseMass_[ba] * n) + glm::dot(n, inverseMass_[bb] * n);
    // Last step's impulse is the starting guess, scaled by step length: 3 at 0.02 s becomes 1.5 at
    // 0.01 s.
    const float carried =
        previous != nullptr && lastDt_ > 0.0f ? previous->impulse * (dt / lastDt_) : 0.0f;
    contacts_.push_back({ba, bb, n, contact.separation, carried, k > 1e-12f ? 1.0f / k : 0.0f});
    // Stored before the remembered entry is pushed, so the size is that entry's index. contacts_
    // and contactExtras_ share their indices.
    contactExtras_.push_back({a, b, static_cast<uint32_t>(rememberedNext_.size()), contact.point,
                              va - vb, (before & kTouching) != 0});
    rememberedNext_.push_back({ib.slot, otherGeneration, 0.0f, 0});
}

void PhysicsWorld::EndPair(uint32_t owner, const Remembered& previous) {
    if ((previous.flags & kOverlapping) == 0) return;  // collisions end without a call
    // A partner that was switched off left without an exit call.
    if (slotGeneration_[previous.otherSlot] != previous.otherGeneration) return;
    PushEvent(EventKind::TriggerExit, owner, slotDense_[previous.otherSlot]);
}

void PhysicsWorld::SolveVelocities(float dt) {
    Vector3* v = velocity_.data();
    const Vector3* w = inverseMass_.data();
    // The carried impulses go in first, since c.impulse already counts them; the passes below
    // apply only changes to that total.
    for (const Contact& c : contacts_) {
        if (c.impulse == 0.0f) continue;
        const Vector3 p = c.normal * c.impulse;
        v[c.a] -= w[c.a] * p;
        v[c.b] += w[c.b] * p;
    }
    const float invDt = 1.0f / dt;
    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        for (Contact& c : contacts_) {
            const float vn = glm::dot(v[c.b] - v[c.a], c.normal);
            // Bodies still apart may close the gap, and no more, within the step.
            const float allowed = std::max(c.separation, 0.0f) * invDt;
            // The total is kept from going negative, not the single change, so a later pass can
            // take back part of a push while contacts never pull. With a mass factor of 1, a gap
            // of 0.02, dt 0.02 and vn of -3, allowed is 1 and the impulse 2; this leaves -1, which
            // just closes the gap.
            const float total = std::max(c.impulse - (vn + allowed) * c.massFactor, 0.0f);
            const float change = total - c.impulse;
            c.impulse = total;
            const Vector3 p = c.normal * change;
            v[c.a] -= w[c.a] * p;
            v[c.b] += w[c.b] * p;
        }
    }
}

// Turns velocities into displacements and shifts those to undo overlap. velocity_ is left alone,
// so pushing bodies apart adds no speed to them.
void PhysicsWorld::SolvePositions(float dt) {
    const size_t n = bodies_.size();
    Vector3* d = displacement_.data();
    const Vector3* w = inverseMass_.data();
    for (size_t i = 0; i < n; ++i)
        d[i] = velocity_[i] * dt;
    d[n] = Vector3(0.0f);
    for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
        for (const Contact& c : contacts_) {
            const float s = c.separation + glm::dot(d[c.b] - d[c.a], c.normal);
            // Overlap up to kSlop is left in place. Of the rest, each pass removes the share
            // kPositionBeta, at most kMaxCorrection.
            const float correction = std::clamp(kPositionBeta * (s + kSlop), -kMaxCorrection, 0.0f);
            if (correction >= 0.0f) continue;
            const Vector3 p = c.normal * (-correction * c.massFactor);
            d[c.a] -= w[c.a] * p;
            d[c.b] += w[c.b] * p;
        }
    }
}

void PhysicsWorld::WriteBack(float dt) {
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        Rigidbody* rb = bodies_[i].rigidbody;
        Transform* t = rb->gameObject()->transform();
        const Vector3 d = displacement_[i];
        if (kinematic_[i] == 0) {
            t->SetPosition(position_[i] + d);
            rb->velocity_ = velocity_[i];
        } else if (d != Vector3(0.0f)) {
            t->SetPosition(position_[i] + d);
        }
        if (rb->hasRotationTarget_) {
            t->SetRotation(rb->rotationTarget_);
            rb->hasRotationTarget_ = false;
        } else if (kinematic_[i] == 0 && rb->angularVelocity_ != Vector3(0.0f)) {
            // The solver handles straight motion only, so spin is worked out here from
            // angularVelocity_ and no contact alters it.
            Vector3 spin = rb->angularVelocity_;
            const RigidbodyConstraints c = rb->constraints_;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationX)) spin.x = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationY)) spin.y = 0.0f;
            if (HasAny(c, RigidbodyConstraints::FreezeRotationZ)) spin.z = 0.0f;
            spin /= 1.0f + rb->angularDrag_ * dt;
            rb->angularVelocity_ = spin;
            const float rate = glm::length(spin);
            // The division needs a rate above zero. Multiplying from the left turns the body about
            // the world's axes, not its own.
            if (rate > 1e-6f)
                t->SetRotation(Math::AngleAxis(rate * dt, spin / rate) * t->rotation());
        }
    }
}

// Judges each contact by where the solver left the pair, stores its impulse and touching flag for
// the next step, and announces new touches.
void PhysicsWorld::FinishContacts() {
    const Vector3* d = displacement_.data();
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const Contact& c = contacts_[i];
        const ContactExtra& e = contactExtras_[i];
        const float s = c.separation + glm::dot(d[c.b] - d[c.a], c.normal);
        // Once touching, a pair must part a little further to stop: resting contacts that
        // jitter around zero do not enter again and again.
        const float threshold = e.wasTouching ? 2.0f * kContactOffset : kContactOffset;
        const bool touching = s < threshold;
        Remembered& r = rememberedNext_[e.remembered];
        r.impulse = c.impulse;
        r.flags = touching ? kTouching : 0;
        if (touching && !e.wasTouching) {
            Event& ev = PushEvent(EventKind::CollisionEnter, e.colliderA, e.colliderB);
            ev.point = e.point;
            ev.normal = c.normal;
            // Taken before the solver ran, so a listener learns how fast the two met, not what is
            // left afterwards.
            ev.relativeVelocity = e.relativeVelocity;
            ev.impulse = c.normal * c.impulse;
            ev.separation = s;
        }
    }
    remembered_.swap(rememberedNext_);
}

void PhysicsWorld::PrepareQueries() {
    // The index stays as built; the boxes follow their bodies so that queries see them moved.
    const auto none = static_cast<uint32_t>(bodies_.size());
    for (size_t k = 0; k < info_.size(); ++k) {
        const uint32_t body = info_[k].body;
        if (body == none) continue;
        const Vector3 d = displacement_[body];
        boxes_[k].min += d;
        boxes_[k].max += d;
    }
}

// Takes dense indices of the current step. The event's handles may answer null later, since a call
// can destroy objects before their event is delivered. The returned reference holds only until the
// next push, which may move the list's storage.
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
            // The stored normal points from a to b and the stored impulse acts on b. Each side
            // gets a normal that points at itself and the impulse it received.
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
        // The size and the component are read afresh on each turn and the checks repeated, because
        // a call may add or remove components or destroy the objects involved.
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
        const auto& queue = EngineCore::W().destroyQueue;
        for (; scanned_ < queue.size(); ++scanned_) {
            if (Object* o = queue[scanned_].GetObject()) doomed_.push_back(o);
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
    // An invalid index shows that a call has switched the collider off, even if its object still
    // exists.
    bool Alive(const Collider* c) const { return c->index_.valid() && !DoomedComponent(c); }

    size_t scanned_ = 0;
    std::vector<const Object*> doomed_;
};

void PhysicsWorld::Deliver() {
    if (events_.empty()) return;
    // The events move to a local list, so calls that lead to new events do not disturb the loop.
    // One Delivery serves the whole list, so what an early call destroys is skipped later.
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
    // The grid answers with indices of its build, and colliders_ may have been reordered since.
    // The slot leads to the present place, or to null when the collider was removed, even if its
    // slot was taken again.
    if (buildIndex >= buildSlot_.size()) return nullptr;
    const uint32_t slot = buildSlot_[buildIndex];
    if (slotGeneration_[slot] != buildGeneration_[buildIndex]) return nullptr;
    return colliders_[slotDense_[slot]].collider;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit* hit) {
    const float length = glm::length(direction);
    // The negated tests refuse NaN too. The direction may have any other length above the limit,
    // as it is normalised next.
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
        // Built from the present transform, so the hit fits where the collider is now; the grid
        // only picks whom to test.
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

// Appends to out without clearing it. The reach of 0 asks for real overlap, without the margins
// the boxes carry.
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
    grid_.QueryBox(ShapeBounds(query), [&](uint32_t i) {
        if (Collider* c = QueryCandidate(i)) test(c);
    });
    for (const uint64_t key : pendingQuery_) {
        const auto slot = static_cast<uint32_t>(key >> 32);
        if (slotGeneration_[slot] == static_cast<uint32_t>(key))
            test(colliders_[slotDense_[slot]].collider);
    }
}

// Rebuilds the query index from the present transforms without a step, so that queries can find
// objects moved since. info_ and the remembered pairs keep the last step's data.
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
    // Keeps the cell size of the last build, or takes 1 when there is none yet.
    grid_.Build(boxes_.data(), n, grid_.baseCellSize() > 0.0f ? grid_.baseCellSize() : 1.0f);
    pendingQuery_.clear();
}

}  // namespace detail

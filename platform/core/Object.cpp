/*
 * Gives every Object a numbered slot for its lifetime and makes Refs copied during a clone point
 * into the clone. Constructing an Object takes a slot; destroying it raises the slot's generation,
 * which turns old Refs null. In a clone, Begin makes a context current, copied Refs and Map fill
 * its lists, and End discards the dead Refs and redirects the rest.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/internal/EngineCore.h"

namespace detail {

// Slot 0 exists from the start and is never handed out. Its generation is 1, so a default Ref of
// (0, 0) fails the compare in Resolve.
std::vector<ObjectSlot> ObjectRegistry::slots_(1);
std::vector<uint32_t> ObjectRegistry::free_;
size_t ObjectRegistry::live_ = 0;

ObjectRegistry::Id ObjectRegistry::Register(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectRegistry::Unregister(uint32_t index) {
    ObjectSlot& slot = slots_[index];
    slot.object = nullptr;
    // A Ref holding (5, 1) stops matching once slot 5 is at generation 2, even after Register
    // hands the slot out again.
    ++slot.generation;
    free_.push_back(index);
    --live_;
}

// Does not track the new Ref: one built from a raw pointer during a clone is not remapped, while
// copies and assignments are.
RefBase::RefBase(const Object* object) {
    if (object != nullptr) {
        index_ = object->id().index;
        generation_ = object->id().generation;
    }
}

void CloneContext::Begin() {
    assert(current_ == nullptr && "clones do not nest");
    current_ = this;
}

void CloneContext::End() {
    RemapTrackedRefs();
    current_ = nullptr;
}

void CloneContext::Map(const Object* original, const Object* clone) {
    map_.emplace_back(original->id(), clone->id());
}

// A tracked Ref is gone when a Ref at its address was destroyed after it was tracked: either it
// was that Ref, or it had gone earlier and left its address to the one destroyed.
void CloneContext::DropGoneRefs() {
    std::sort(gone_.begin(), gone_.end(), [](const GoneRef& a, const GoneRef& b) {
        return a.address != b.address ? a.address < b.address : a.trackedBefore > b.trackedBefore;
    });
    // Only the latest loss at each address matters.
    gone_.erase(
        std::unique(gone_.begin(), gone_.end(),
                    [](const GoneRef& a, const GoneRef& b) { return a.address == b.address; }),
        gone_.end());
    size_t kept = 0;
    for (size_t i = 0; i < refs_.size(); ++i) {
        const auto address = reinterpret_cast<uintptr_t>(refs_[i]);
        auto it = std::lower_bound(gone_.begin(), gone_.end(), address,
                                   [](const GoneRef& g, uintptr_t a) { return g.address < a; });
        // Ref 3, destroyed when 5 had been tracked, goes because 5 > 3. A new Ref at that address,
        // tracked at index 5, stays because 5 > 5 is false.
        const bool gone = it != gone_.end() && it->address == address && it->trackedBefore > i;
        if (!gone) refs_[kept++] = refs_[i];
    }
    refs_.resize(kept);
    gone_.clear();
}

void CloneContext::RemapTrackedRefs() {
    if (!gone_.empty()) DropGoneRefs();
    std::sort(map_.begin(), map_.end(),
              [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    for (RefBase* ref : refs_) {
        auto it = std::lower_bound(
            map_.begin(), map_.end(), ref->index_,
            [](const auto& entry, uint32_t index) { return entry.first.index < index; });
        // The search goes by slot alone, so the generation must match too; otherwise a stale Ref
        // to an earlier occupant of the slot would come alive pointing at a clone.
        if (it != map_.end() && it->first.index == ref->index_ &&
            it->first.generation == ref->generation_) {
            ref->Retarget(it->second.index, it->second.generation);
        }
    }
    refs_.clear();
}

}  // namespace detail

Object::Object() : id_(detail::ObjectRegistry::Register(this)) {}
Object::Object(const Object&) : id_(detail::ObjectRegistry::Register(this)) {}
Object::~Object() {
    detail::ObjectRegistry::Unregister(id_.index);
}

void Object::Destroy(Object* object, float delay) {
    detail::EngineCore::RequestDestroy(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || !detail::EngineCore::world()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    // A component stands for its GameObject; any other kind of Object is ignored.
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (go != nullptr) detail::EngineCore::MoveToPersistentScene(go);
}

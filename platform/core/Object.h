#pragma once
// Identity and handles for everything the engine owns.
//
// Every GameObject and Component registers in one slot table. A Ref<T> is (slot, generation): it
// resolves in two loads and a compare, and reads as null from the moment its target is destroyed,
// however long the Ref itself lives. Slots are reused, generations never are, so a stale Ref can
// never reach a newer object that took its slot.
//
// While a hierarchy is being cloned, every Ref that is copied registers its address with the clone
// in progress; once the clone is built, Refs that point into the original are remapped to the
// matching clone object. This is how component fields keep pointing inside their own copy without
// any per-type code.
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/MathTypes.h"

class Object;
class Transform;

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

class ObjectRegistry {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    static Id Register(Object* object);
    static void Unregister(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation) {
        const ObjectSlot& slot = slots_[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    static size_t liveCount() { return live_; }

private:
    static std::vector<ObjectSlot> slots_;  // slot 0 is the null slot and never matches
    static std::vector<uint32_t> free_;
    static size_t live_;
};

class RefBase;

// Collects the Refs copied while one hierarchy is cloned (see Instantiate).
class CloneContext {
public:
    using Id = ObjectRegistry::Id;

    // Makes this context current until End(); contexts do not nest.
    void Begin();
    void End();
    static CloneContext* current() { return current_; }

    void Track(RefBase* ref) { refs_.push_back(ref); }
    void Map(const Object* original, const Object* clone);
    // Points every tracked Ref whose target is an original at that original's clone.
    void RemapTrackedRefs();

private:
    std::vector<RefBase*> refs_;
    std::vector<std::pair<Id, Id>> map_;  // sorted by original slot before remapping
    static thread_local CloneContext* current_;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) : index_(other.index_), generation_(other.generation_) {
        Track();
    }
    RefBase& operator=(const RefBase& other) {
        index_ = other.index_;
        generation_ = other.generation_;
        Track();
        return *this;
    }

    Object* GetObject() const { return detail::ObjectRegistry::Resolve(index_, generation_); }
    bool IsNull() const { return GetObject() == nullptr; }
    // Same target slot and generation; two null Refs are equal however they were made.
    bool SameTarget(const RefBase& other) const {
        const bool a = IsNull(), b = other.IsNull();
        if (a || b) return a == b;
        return index_ == other.index_ && generation_ == other.generation_;
    }
    uint32_t slotIndex() const { return index_; }
    uint32_t slotGeneration() const { return generation_; }

protected:
    explicit RefBase(const Object* object);
    void Retarget(uint32_t index, uint32_t generation) {
        index_ = index;
        generation_ = generation;
    }
    friend class CloneContext;

private:
    void Track() {
        if (CloneContext* ctx = CloneContext::current(); ctx != nullptr && index_ != 0)
            ctx->Track(this);
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace detail

// Base of everything the engine owns and hands out by reference.
class Object {
public:
    virtual ~Object();
    Object(const Object&);  // a copy is a new object with its own identity
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return static_cast<int>(id_.index); }
    detail::ObjectRegistry::Id id() const { return id_; }

    // Destroys a GameObject (with its children) or a Component at the end of this frame, or after
    // `delay` seconds of game time.
    static void Destroy(Object* object, float delay = 0.0f);
    // Moves a root object (and its hierarchy) into the scene that survives scene loads.
    static void DontDestroyOnLoad(Object* object);

    // Deep copies of a GameObject's hierarchy (or of the hierarchy of a component's object, then
    // answering the copy's matching component): every component with its fields, every Ref that
    // pointed inside the original pointing at the copy. The copy's root is named "<name>(Clone)",
    // goes to the parent's scene or else the scene objects are being created in, and wakes up once
    // complete if the original was active.
    template <class T>
    static T* Instantiate(const T* original);
    template <class T>
    static T* Instantiate(const T* original, Transform* parent, bool worldPositionStays = false);
    template <class T>
    static T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

protected:
    Object();

private:
    detail::ObjectRegistry::Id id_;
};

// A generation-checked handle. Reads as null once the target is destroyed.
// T may be incomplete where a Ref is only declared (a field of a class that names T ahead).
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref targets are engine Objects");
        return static_cast<T*>(GetObject());
    }
    T* operator->() const {
        T* p = Get();
        assert(p != nullptr && "dereferencing a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Compare and test through the pointer: a destroyed target reads as null everywhere.
    operator T*() const { return Get(); }

    // The target as a more derived type, or null when it is something else (or gone).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
};

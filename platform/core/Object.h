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
template <class T>
class Ref;

// Who an engine object is: its slot in the registry and the slot's generation, never reused. Plain
// data: unlike a Ref it is not remapped by a clone, so engine-side tables keep it (Object::Resolve
// answers the object while it lives).
struct ObjectId {
    uint32_t index = 0;  // 0: no object
    uint32_t generation = 0;

    // Both halves in one number, for hash tables.
    uint64_t key() const { return uint64_t{index} << 32 | generation; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

class ObjectRegistry {
public:
    using Id = ObjectId;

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

// Collects the Refs copied while one hierarchy is cloned (see Instantiate). A Ref destroyed while
// the clone is still being built (a temporary, the old buffer of a vector that grew) reports its
// address as gone, so the remap never writes through it.
class CloneContext {
public:
    using Id = ObjectRegistry::Id;

    // Makes this context current until End(); contexts do not nest.
    void Begin();
    // Points every live tracked Ref whose target is an original at that original's clone, then
    // stops being current.
    void End();
    static CloneContext* current() { return current_; }

    void Track(RefBase* ref) { refs_.push_back(ref); }
    void Gone(const RefBase* ref) {
        gone_.push_back({reinterpret_cast<uintptr_t>(ref), refs_.size()});
    }
    void Map(const Object* original, const Object* clone);

private:
    struct GoneRef {
        uintptr_t address;
        size_t trackedBefore;  // how many Refs had been tracked when this one went
    };
    void DropGoneRefs();
    void RemapTrackedRefs();

    std::vector<RefBase*> refs_;
    std::vector<GoneRef> gone_;
    std::vector<std::pair<Id, Id>> map_;  // sorted by original slot before remapping
    static constinit inline thread_local CloneContext* current_ = nullptr;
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
    ~RefBase() {
        if (CloneContext* ctx = CloneContext::current(); ctx != nullptr) ctx->Gone(this);
    }

    bool IsNull() const { return GetObject() == nullptr; }
    // Same target slot and generation; two null Refs are equal however they were made.
    bool SameTarget(const RefBase& other) const {
        const bool a = IsNull(), b = other.IsNull();
        if (a || b) return a == b;
        return index_ == other.index_ && generation_ == other.generation_;
    }
    // The target this Ref was given, whether or not it still lives.
    ObjectId id() const { return {index_, generation_}; }

protected:
    explicit RefBase(const Object* object);
    // Untyped and unchecked for constness: Ref<T>::Get() is the way out.
    Object* GetObject() const { return detail::ObjectRegistry::Resolve(index_, generation_); }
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
    ObjectId id() const { return id_; }
    // The object with this identity, or null once it is destroyed.
    static Object* Resolve(ObjectId id) {
        return detail::ObjectRegistry::Resolve(id.index, id.generation);
    }
    // True while Instantiate is copying a hierarchy: a field that must not follow its component
    // into the copy (a running tween's handle) reads it in its copy constructor.
    static bool IsCloning() { return detail::CloneContext::current() != nullptr; }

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
    ObjectId id_;
};

// A generation-checked handle. Reads as null once the target is destroyed.
// T may be incomplete where a Ref is only declared (a field of a class that names T ahead).
// Ref<const T> hands out const T*; a Ref<T> widens to Ref<const T> and to a Ref of a base class,
// never back. It never turns into a raw pointer by itself: Get() gives one.
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Object, std::remove_const_t<T>>,
                      "Ref targets are engine Objects");
        return static_cast<T*>(GetObject());
    }
    T* operator->() const {
        T* p = Get();
        assert(p != nullptr && "dereferencing a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return !IsNull(); }

    // The target as a more derived type, or null when it is something else (or gone).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
};

// Comparisons go through the target: a destroyed target compares equal to null and to every
// other null or destroyed Ref.
template <class T, class U>
requires std::is_convertible_v<U*, const T*> || std::is_convertible_v<T*, const U*>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return a.SameTarget(b);
}
template <class T, class U>
requires requires(T* t, U* u) {
    t == u;
}
bool operator==(const Ref<T>& a, U* b) {
    return a.Get() == b;
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
    return a.IsNull();
}

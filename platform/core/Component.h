#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle methods below, the way the
// common engines do:
//   Awake      once, when the object is first active in the hierarchy (deferred while it is not);
//   OnEnable   each time the component becomes active and enabled;
//   Start      once, before the first FixedUpdate or Update after it was first enabled;
//   FixedUpdate / Update / LateUpdate   each step or frame while active and enabled;
//   OnDisable  each time it stops being active and enabled (also before OnDestroy);
//   OnDestroy  once, when it is destroyed after having been awoken.
// Override them as public members. The engine only keeps a component in the per-frame lists of the
// methods its class overrides, so an empty base method costs nothing.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

class GameObject;
class Transform;
class Collider;
class Collision;

namespace detail {
class EngineCore;
class CallbackList;
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy: the state in which it gets updates.
    bool isActiveAndEnabled() const { return live_; }
    // Goes at the end of this frame, with its object or on its own.
    bool destroyPending() const;
    // Destroy has been asked for and is due: it goes at the end of this frame. Set when Destroy
    // is called (when a delayed Destroy comes due) and never cleared; a copy starts without it.
    // A component of an object asked for goes too, without a flag of its own.
    bool destroyRequested() const { return destroyRequested_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait; it then resumes from the engine's frame until
    // it ends, is stopped, or this component's object is deactivated or destroyed. Starting a
    // routine on an inactive object logs an error and returns an empty handle.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // The engine's per-frame lists, one slot per list in each component.
    enum ListKind {
        kStartList = 0,
        kFixedList = 1,
        kUpdateList = 2,
        kLateList = 3,
        kListCount = 4
    };

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    // Copies the fields of a component for a clone; the copy has its own identity, no object yet,
    // and none of the original's lifecycle state.
    Component(const Component& other);

private:
    friend class GameObject;
    friend class detail::EngineCore;
    friend class detail::CallbackList;

    // Which per-frame methods the concrete class overrides.
    enum CallbackBits : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    using CloneFunction = Component* (*)(const Component&);

    template <class T>
    static constexpr uint8_t CallbackMaskOf() {
        uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= kLateUpdate;
        return mask;
    }

    GameObject* gameObject_ = nullptr;
    CloneFunction clone_ = nullptr;
    uint32_t listSlot_[kListCount] = {~0u, ~0u, ~0u, ~0u};
    uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool destroying_ = false;
    bool destroyRequested_ = false;  // in the padding after the flags above: no larger
};

#include "platform/core/GameObject.h"

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform and its components.
//
// Ownership: a GameObject is owned by its scene while it is a root and by its parent otherwise;
// components are owned by their object. Everything else holds Refs.
//
// Activation: an object is active in the hierarchy when it and all its parents are active and its
// scene is running. Objects of a scene that is still being built, of the template store, and of a
// hierarchy that is being cloned are not, so their components wait for Awake until the whole
// hierarchy is in place and its fields are set.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

class Component;
class Transform;
class Scene;

namespace detail {
class EngineCore;
struct SceneRecord;
}  // namespace detail

class GameObject final : public Object {
public:
    // A new active root object in the scene that objects are being created in (the scene being
    // built, else the active scene).
    static GameObject* Create(std::string name = "GameObject");
    // The first active object whose path from its root matches ("Canvas/Panel/Button"), searched
    // in every running scene; or null.
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform* transform() const { return transform_; }
    Scene scene() const;

    // Destroy has been carried out on it (it is being torn down this very moment).
    bool isDestroying() const { return destroying_; }
    // Goes at the end of this frame: Destroy was asked for it or for an object above it.
    bool destroyPending() const;
    // Destroy has been asked for and is due: it goes at the end of this frame. Set when Destroy
    // is called (when a delayed Destroy comes due) and never cleared; a copy starts without it.
    // An object below one asked for goes too, without a flag of its own.
    bool destroyRequested() const { return destroyRequested_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then the children depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class detail::EngineCore;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool suspended_ = false;  // a clone under construction: inactive until it is complete
    bool destroying_ = false;
    bool destroyRequested_ = false;
    Transform* transform_ = nullptr;
    detail::SceneRecord* scene_ = nullptr;
    // The hierarchy lives here so that lookups need no Transform; Transform reads and edits it.
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;                   // owned, in sibling order
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
};

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object has its Transform already");
    // Any hierarchy can be cloned, so every component must be: give a component that holds a
    // resource a copy constructor that makes the clone's own.
    static_assert(std::is_copy_constructible_v<T>, "components must be copy-constructible");
    auto component = std::unique_ptr<T>(new T(std::forward<A>(args)...));
    T* raw = component.get();
    raw->callbacks_ = Component::CallbackMaskOf<T>();
    raw->clone_ = [](const Component& original) -> Component* {
        return new T(static_cast<const T&>(original));
    };
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) out.push_back(t);
    }
    for (const GameObject* child : children_)
        child->CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
        if (T* own = GetComponent<T>()) return own;
    }
    for (const GameObject* child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

namespace detail {
GameObject* CloneObject(const GameObject* original, Transform* parent, const Vector3* position,
                        const Quaternion* rotation, bool worldPositionStays);

// The clone's component that sits where `original` sits on the original's object.
template <class T>
T* InstantiateAs(const T* original, Transform* parent, const Vector3* position,
                 const Quaternion* rotation, bool worldPositionStays) {
    if (original == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return CloneObject(original, parent, position, rotation, worldPositionStays);
    } else {
        static_assert(std::is_base_of_v<Component, T>,
                      "Instantiate copies GameObjects and components");
        const GameObject* source = original->gameObject();
        size_t index = 0;
        while (source->components()[index].get() != original)
            ++index;
        GameObject* copy = CloneObject(source, parent, position, rotation, worldPositionStays);
        if (copy == nullptr || index >= copy->components().size()) return nullptr;
        return dynamic_cast<T*>(copy->components()[index].get());
    }
}
}  // namespace detail

template <class T>
T* Object::Instantiate(const T* original) {
    return detail::InstantiateAs(original, nullptr, nullptr, nullptr, false);
}
template <class T>
T* Object::Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
    return detail::InstantiateAs(original, parent, nullptr, nullptr, worldPositionStays);
}
template <class T>
T* Object::Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent) {
    return detail::InstantiateAs(original, parent, &position, &rotation, true);
}

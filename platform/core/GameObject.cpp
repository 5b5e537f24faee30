/*
 * Builds and tears down scene objects, switches them on and off, and finds them by path. The
 * object keeps its own flags, children and components, while linking into a scene, activation,
 * attaching and cloning are handed to EngineCore. Create links the new object before refreshing
 * its activation, because whether it is active depends on the scene it sits in. Lookups walk live
 * scenes from their roots and see active objects only.
 */
#include "platform/core/GameObject.h"

#include <cassert>

#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/internal/EngineCore.h"

using detail::EngineCore;

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    // The Transform is put in directly, not through AttachComponent, so its lifecycle flags are
    // set by hand.
    t->awoken_ = true;
    t->started_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    for (GameObject* child : children_)
        delete child;
    // Cleared so that component destructors running below find no pointers to deleted children.
    children_.clear();
    // Components go in reverse, the Transform last, so each can still reach its object.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    auto* go = new GameObject(std::move(name));
    EngineCore::LinkAsRoot(go, EngineCore::CreationScene());
    EngineCore::RefreshActivation(go);
    return go;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    EngineCore::AttachComponent(this, std::move(component));
}

void GameObject::SetLayer(int layer) {
    // A refused value leaves the old layer: 31 is accepted, 32 is not.
    if (layer < 0 || layer > 31) {
        Debug::LogError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

Scene GameObject::scene() const {
    if (scene_ == nullptr || scene_->templateStore) return Scene();
    return Scene(scene_->handle);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    EngineCore::RefreshActivation(this);
}

// For "Panel/Button", an object named "Panel" passes "Button" to its Transform's Find. If that
// gives no active object, an unanchored search goes on through the children, depth-first; an
// anchored one stops at the root.
static GameObject* FindByPath(GameObject* go, std::string_view path, bool anchored) {
    if (!go->activeInHierarchy()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (go->name() == first) {
        if (slash == std::string_view::npos) return go;
        if (Transform* found = go->transform()->Find(path.substr(slash + 1))) {
            if (found->gameObject()->activeInHierarchy()) return found->gameObject();
        }
    }
    if (anchored) return nullptr;
    for (int i = 0; i < go->transform()->childCount(); ++i) {
        if (GameObject* hit = FindByPath(go->transform()->GetChild(i)->gameObject(), path, false))
            return hit;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) {
    auto* world = EngineCore::world();
    if (world == nullptr || path.empty()) return nullptr;
    // A leading '/' anchors the path at a root object.
    const bool anchored = path.front() == '/';
    if (anchored) path.remove_prefix(1);
    for (auto& scene : world->scenes) {
        if (!scene->live) continue;
        for (GameObject* root : scene->roots) {
            if (GameObject* hit = FindByPath(root, path, anchored)) return hit;
        }
    }
    return nullptr;
}

namespace detail {
GameObject* CloneObject(const GameObject* original, Transform* parent, const Vector3* position,
                        const Quaternion* rotation, bool worldPositionStays) {
    return EngineCore::Clone(original, parent, position, rotation, worldPositionStays);
}
}  // namespace detail

// Walks up from the object itself, since a child of a requested object has no flag of its own.
bool GameObject::destroyPending() const {
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->destroyRequested()) return true;
    }
    return false;
}

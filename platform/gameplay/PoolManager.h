#pragma once
// One pool per template, for one engine boot.
//
// Pools are found by their template (a GameObject, a component on one, or a template's resource
// path) and made on first use. They and their put-away instances survive scene loads: the
// manager's root object lives in the scene that outlives loads, so the next level reuses what the
// last one put away, and the play scene returning every pooled object as it unloads (the crowd's
// effect controller calls DespawnAll) hands them back to pools that are still there. A spawned
// instance lives where it was spawned (under its parent, or at the root of the active scene) and
// dies with that scene unless it is despawned first; the pool then simply forgets it, as it does
// an instance whose destruction has begun when it is despawned (a stickman under the crowd that is
// being destroyed cannot be pulled out of it). When a
// template itself goes (a template that was an object of an unloaded scene), its pool destroys
// its put-away instances and itself once nothing it spawned is alive.
//
// Each frame, in the after-update phase, the manager puts away instances whose delayed despawn is
// due (by game time), makes the next batch of every preload request, and winds down pools whose
// template is gone.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/gameplay/Pool.h"

class PoolManager {
public:
    // The template's pool, made on first use; null (and an error) for a null template.
    static Pool* GetPool(const GameObject* prefab);
    // The pool of a template registered with Resources; null (and an error) when there is none.
    static Pool* GetPool(std::string_view resourcePath);
    // The template's pool if it has one; never makes one.
    static Pool* FindPool(const GameObject* prefab);
    // The pool that spawned `instance` and still knows it, or null.
    static Pool* PoolOf(const GameObject* instance);

    static GameObject* Spawn(const GameObject* prefab, const Vector3& position,
                             const Quaternion& rotation, Transform* parent = nullptr);
    static GameObject* Spawn(const GameObject* prefab, Transform* parent = nullptr);
    static GameObject* Spawn(std::string_view resourcePath, const Vector3& position,
                             const Quaternion& rotation, Transform* parent = nullptr);
    // Spawns the component's object and answers the matching component of the instance.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T* Spawn(const T* prefab, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);

    // Puts the instance back into the pool that spawned it, now or after `delay` seconds of game
    // time; something no pool spawned is left alone with a warning.
    static void Despawn(GameObject* instance, float delay = 0.0f);
    static void Despawn(Component* component, float delay = 0.0f);
    // Every spawned instance of every pool, now.
    static void DespawnAll();
    static void Preload(const GameObject* prefab, int count, int perFrame);
    static bool IsSpawned(const GameObject* instance);
    static int poolCount();

private:
    friend class Pool;
    struct State;
    // This boot's state, made on first use; null while the engine is down.
    static State* state();
    static void Step();
    static void Own(uint64_t instanceKey, Pool* pool);
    static void Disown(uint64_t instanceKey);
    static void ScheduleDespawn(Pool* pool, GameObject* instance, uint32_t life, float delay);
    static Transform* root();
};

template <class T>
requires std::is_base_of_v<Component, T> T* PoolManager::Spawn(const T* prefab,
                                                               const Vector3& position,
                                                               const Quaternion& rotation,
                                                               Transform* parent) {
    if (prefab == nullptr) return nullptr;
    const GameObject* source = prefab->gameObject();
    GameObject* instance = Spawn(source, position, rotation, parent);
    if (instance == nullptr) return nullptr;
    const auto& from = source->components();
    const auto& to = instance->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].get() == prefab) {
            if (auto* match = dynamic_cast<T*>(to[i].get())) return match;
            break;
        }
    }
    return instance->GetComponent<T>();
}

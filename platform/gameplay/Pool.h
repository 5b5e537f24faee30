#pragma once
// The instances of one template: those spawned and in use, and those put away for reuse.
//
// A pool lives on its own holder object under the pool manager's root (see PoolManager); put-away
// instances are inactive children of the holder, so they never run and never wake before they
// are used. Spawn takes the most recently put-away instance or, with none left, instantiates the
// template under the holder; then it places and parents the instance, activates it and calls
// IPoolable::OnSpawned. Despawn calls IPoolable::OnDespawned, deactivates the instance and moves
// it back under the holder. A spawned object looks like a fresh copy where its placement is
// concerned: it takes the template's local scale again.
//
// Every instance carries a life count that grows with each spawn; a delayed despawn belongs to
// the life it was asked in, so an explicit despawn (or any earlier one) cancels it and it can
// never reach the instance's next life. Instances destroyed by someone else are forgotten: the
// pool holds only Refs and drops those that read null.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

class PoolManager;

class Pool : public Component {
public:
    Pool() = default;
    // A copy is an empty pool of no template, known to nobody.
    Pool(const Pool& other);

    // The template; null once it is gone (the pool then only winds down).
    const GameObject* prefab() const { return prefab_.Get(); }
    const std::string& poolName() const { return poolName_; }

    // Placed at a world position and rotation under `parent` (null: at the root of the active
    // scene).
    GameObject* Spawn(const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
    // At the template's own local position and rotation under `parent`.
    GameObject* Spawn(Transform* parent = nullptr);
    // Puts the instance away now, or after `delay` seconds of game time. Something this pool did
    // not spawn, or has put away already, is left alone with a warning.
    void Despawn(GameObject* instance, float delay = 0.0f);
    void DespawnAll();

    // Makes `count` more put-away instances, at most `perFrame` a frame (less than 1 counts as
    // 1), during the frames' after-update phase; requests on one pool run one after another.
    void Preload(int count, int perFrame);
    // Makes `count` more put-away instances now; answers how many it made.
    int PreloadNow(int count = 1);
    // Instances still waiting to be made by Preload.
    int pendingPreload() const;

    bool IsSpawned(const GameObject* instance) const;
    int spawnedCount() const;
    int despawnedCount() const;
    int totalCount() const { return spawnedCount() + despawnedCount(); }

private:
    friend class PoolManager;

    struct Record {
        uint32_t life = 0;
        bool spawned = false;
        uint32_t slot = 0;  // index in spawned_ while spawned
    };
    struct PreloadJob {
        int remaining;
        int perFrame;
    };

    void SetUp(const GameObject* prefab, std::string poolName);
    GameObject* SpawnAt(const Vector3* position, const Quaternion* rotation, Transform* parent);
    GameObject* TakeIdle();
    GameObject* MakeInstance();
    void DespawnNow(GameObject* instance);
    // Drops what was destroyed elsewhere, or is being destroyed.
    void Prune() const;
    void Forget(uint64_t key) const;
    void RemoveFromSpawned(uint32_t slot) const;
    void RunPreload();
    // The template is gone: put-away instances go now, spawned ones as they come back.
    void WindDown();
    const Record* Find(const GameObject* instance) const;
    static uint64_t Key(const Object* object) { return object->id().key(); }
    template <class T>
    static uint64_t Key(const Ref<T>& ref) {
        return ref.id().key();
    }

    Ref<const GameObject> prefab_;
    uint64_t prefabKey_ = 0;
    std::string poolName_;
    // Mutable so that counting can drop instances destroyed elsewhere.
    mutable std::unordered_map<uint64_t, Record> records_;
    mutable std::vector<Ref<GameObject>> spawned_;
    mutable std::vector<Ref<GameObject>> idle_;  // the last one put away is reused first
    std::deque<PreloadJob> preload_;
    size_t pruneAt_ = 64;
};

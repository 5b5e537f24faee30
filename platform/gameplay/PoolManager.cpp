/*
 * Finds or makes the pool of a template and passes spawn and despawn calls on to it. One State per
 * boot, held by BootService, has the pools, the tables from template and from instance to pool,
 * and a heap of delayed despawns. Pools report back through Own and Disown as instances are made
 * and forgotten, and through ScheduleDespawn for delays. Step then does the timed work: due
 * despawns first, then preloading, then winding down. Objects are held by Ref, so one destroyed
 * elsewhere reads as null and is skipped or dropped.
 */
#include "platform/gameplay/PoolManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/BootService.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

struct PoolManager::State {
    using Service = BootService<State>;

    // Step is registered when the state is first made, so a boot that never uses pools has no step
    // to run.
    State() {
        Engine::AddSystem(Engine::Phase::AfterUpdate, [] { Step(); });
    }

    struct Delayed {
        double due;
        uint64_t order;  // among equal due times, first asked first served
        Ref<GameObject> instance;
        Ref<Pool> pool;
        // The instance's life when the despawn was asked for; Step drops the entry if the record
        // has moved on.
        uint32_t life;
    };
    // Earliest due on top of the heap.
    static bool Later(const Delayed& a, const Delayed& b) {
        // The standard heap functions keep the greatest element in front, so the comparison is
        // reversed: an entry due at 2.0 ranks below one due at 1.5, which comes out first.
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }

    Ref<GameObject> root;
    std::vector<Ref<Pool>> pools;  // in the order they were made
    std::unordered_map<uint64_t, Ref<Pool>> byPrefab;
    std::unordered_map<uint64_t, Ref<Pool>> owners;  // instance -> the pool that made it
    std::vector<Delayed> delayed;
    uint64_t nextOrder = 0;
};

PoolManager::State* PoolManager::state() {
    return State::Service::Get();
}

// Made on first need, and again if the old root was destroyed. The state is used unchecked here,
// so callers make sure first that there is one.
Transform* PoolManager::root() {
    State* s = state();
    if (GameObject* go = s->root.Get()) return go->transform();
    // Inactive, so that nothing put away below it ever runs.
    GameObject* go = GameObject::Create("PoolManager");
    go->SetActive(false);
    Object::DontDestroyOnLoad(go);
    s->root = go;
    return go->transform();
}

Pool* PoolManager::FindPool(const GameObject* prefab) {
    State* s = state();
    if (s == nullptr || prefab == nullptr) return nullptr;
    const auto it = s->byPrefab.find(Pool::Key(prefab));
    return it != s->byPrefab.end() ? it->second.Get() : nullptr;
}

Pool* PoolManager::GetPool(const GameObject* prefab) {
    State* s = state();
    if (s == nullptr) return nullptr;
    if (prefab == nullptr) {
        Debug::LogError("PoolManager: there is no template to pool");
        return nullptr;
    }
    if (Pool* found = FindPool(prefab)) return found;
    GameObject* holder = GameObject::Create("Pool(" + prefab->name() + ")");
    // Instances are copied directly under this holder, so it has to sit below the inactive root or
    // they would wake when made.
    holder->transform()->SetParent(root(), false);
    Pool* pool = holder->AddComponent<Pool>();
    pool->SetUp(prefab, prefab->name());
    s->pools.emplace_back(pool);
    // Also replaces an entry left by a pool that was destroyed, for which FindPool answers null.
    s->byPrefab[Pool::Key(prefab)] = pool;
    return pool;
}

Pool* PoolManager::GetPool(std::string_view resourcePath) {
    if (state() == nullptr) return nullptr;
    GameObject* prefab = Resources::Load(resourcePath);
    if (prefab == nullptr) {
        Debug::LogError("PoolManager: no template is registered at '" + std::string(resourcePath) +
                        "'");
        return nullptr;
    }
    return GetPool(prefab);
}

// Finds put-away instances too, since ownership lasts until the pool forgets the instance.
// Despawning one twice therefore reaches the pool, which warns that it is back already.
Pool* PoolManager::PoolOf(const GameObject* instance) {
    State* s = state();
    if (s == nullptr || instance == nullptr) return nullptr;
    const auto it = s->owners.find(Pool::Key(instance));
    return it != s->owners.end() ? it->second.Get() : nullptr;
}

GameObject* PoolManager::Spawn(const GameObject* prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    Pool* pool = GetPool(prefab);
    return pool != nullptr ? pool->Spawn(position, rotation, parent) : nullptr;
}

GameObject* PoolManager::Spawn(const GameObject* prefab, Transform* parent) {
    Pool* pool = GetPool(prefab);
    return pool != nullptr ? pool->Spawn(parent) : nullptr;
}

GameObject* PoolManager::Spawn(std::string_view resourcePath, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    Pool* pool = GetPool(resourcePath);
    return pool != nullptr ? pool->Spawn(position, rotation, parent) : nullptr;
}

void PoolManager::Despawn(GameObject* instance, float delay) {
    if (instance == nullptr) {
        Debug::LogWarning("PoolManager.Despawn: there is nothing to put away");
        return;
    }
    if (Pool* pool = PoolOf(instance)) {
        pool->Despawn(instance, delay);
        return;
    }
    Debug::LogWarning("'" + instance->name() + "' was not spawned by a pool; leaving it alone");
}

void PoolManager::Despawn(Component* component, float delay) {
    Despawn(component != nullptr ? component->gameObject() : nullptr, delay);
}

void PoolManager::DespawnAll() {
    State* s = state();
    if (s == nullptr) return;
    // Pools made during the pass are not visited.
    const std::vector<Ref<Pool>> pools = s->pools;  // a listener may make a pool
    for (const Ref<Pool>& ref : pools) {
        if (Pool* pool = ref.Get()) pool->DespawnAll();
    }
}

void PoolManager::Preload(const GameObject* prefab, int count, int perFrame) {
    if (Pool* pool = GetPool(prefab)) pool->Preload(count, perFrame);
}

bool PoolManager::IsSpawned(const GameObject* instance) {
    const Pool* pool = PoolOf(instance);
    return pool != nullptr && pool->IsSpawned(instance);
}

int PoolManager::poolCount() {
    State* s = state();
    if (s == nullptr) return 0;
    // Refs to destroyed pools stay in the list until the next Step, so only live ones are counted.
    return static_cast<int>(std::count_if(s->pools.begin(), s->pools.end(),
                                          [](const Ref<Pool>& r) { return !r.IsNull(); }));
}

void PoolManager::Own(uint64_t instanceKey, Pool* pool) {
    if (State* s = state()) s->owners[instanceKey] = pool;
}

void PoolManager::Disown(uint64_t instanceKey) {
    // Never makes a state: pools of an earlier boot may still be freed after it ended.
    if (State* s = State::Service::Current()) s->owners.erase(instanceKey);
}

void PoolManager::ScheduleDespawn(Pool* pool, GameObject* instance, uint32_t life, float delay) {
    State* s = state();
    if (s == nullptr) return;
    // Asked at 10.0 with a delay of 1.5, the entry is due at 11.5. Nothing is looked up or
    // cancelled when the instance comes back early; the entry stays in the heap until due and is
    // judged then.
    s->delayed.push_back({Time::timeAsDouble() + static_cast<double>(delay), s->nextOrder++,
                          Ref<GameObject>(instance), Ref<Pool>(pool), life});
    std::push_heap(s->delayed.begin(), s->delayed.end(), &State::Later);
}

void PoolManager::Step() {
    State* s = state();
    if (s == nullptr) return;

    // Delayed despawns that are due, unless their life has ended already.
    const double now = Time::timeAsDouble();
    // The tolerance lets an entry through when the clock is a hair short of its due time, so that
    // rounding does not cost it another frame.
    while (!s->delayed.empty() && s->delayed.front().due <= now + kWaitTolerance) {
        // Moves the earliest entry to the back, where it can be popped. It is off the heap before
        // DespawnNow runs, because a listener may schedule another despawn and so change the
        // vector.
        std::pop_heap(s->delayed.begin(), s->delayed.end(), &State::Later);
        const State::Delayed entry = std::move(s->delayed.back());
        s->delayed.pop_back();
        Pool* pool = entry.pool.Get();
        GameObject* instance = entry.instance.Get();
        if (pool == nullptr || instance == nullptr) continue;
        // If an instance was in life 3 when the delay was asked, then was put away by hand and
        // spawned again, its record says 4 and this entry is dropped without a warning.
        const Pool::Record* record = pool->Find(instance);
        if (record != nullptr && record->spawned && record->life == entry.life)
            pool->DespawnNow(instance);
    }

    // Preload batches, then pools whose template is gone.
    const std::vector<Ref<Pool>> pools = s->pools;
    for (const Ref<Pool>& ref : pools) {
        // Each pool makes at most one batch per step, so several pools preload side by side while
        // the jobs within one pool wait their turn.
        if (Pool* pool = ref.Get()) pool->RunPreload();
    }
    std::erase_if(s->pools, [s](const Ref<Pool>& ref) {
        Pool* pool = ref.Get();
        if (pool == nullptr) return true;
        // A pool whose template lives stays. One without a template is wound down on each step but
        // kept while anything it spawned is alive, so that those instances can still be despawned
        // through it.
        if (!pool->prefab_.IsNull()) return false;
        pool->WindDown();
        if (pool->spawnedCount() > 0) return false;
        // Uses the stored key, because the template it was made from can no longer be asked.
        s->byPrefab.erase(pool->prefabKey_);
        Object::Destroy(pool->gameObject());
        return true;
    });
    // Catches pools destroyed by other means: their Ref reads null above, which leaves no
    // prefabKey_ to erase by, so the table is searched for dead entries.
    for (auto it = s->byPrefab.begin(); it != s->byPrefab.end();) {
        it = it->second.IsNull() ? s->byPrefab.erase(it) : std::next(it);
    }
}

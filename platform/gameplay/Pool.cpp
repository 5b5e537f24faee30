/*
 * Hands out copies of a template and takes them back for reuse. An instance has a Record under its
 * object key, and a Ref to it sits in spawned_ while in use or in idle_ while put away. SpawnAt
 * takes from idle_ or makes a copy, and DespawnNow goes the other way. MakeInstance and Forget
 * change the records together with PoolManager's table of owners. Listeners run in the middle of
 * spawning and despawning and may call back into the pool, so the bookkeeping is brought up to
 * date before they are called.
 */
#include "platform/gameplay/Pool.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/gameplay/IPoolable.h"
#include "platform/gameplay/PoolManager.h"

namespace {

// An object whose destruction has begun (a scene unloading around it) is past saving: its
// components are marked, so even its Transform no longer answers GetComponent.
bool Dying(const GameObject* go) {
    return go->GetComponent<Transform>() == nullptr;
}

std::string NameOf(const GameObject* go) {
    return go != nullptr ? go->name() : std::string("null");
}

}  // namespace

// Copies only the base: with the lists copied too, two pools would hand out the same instances.
Pool::Pool(const Pool& other) : Component(other) {}

void Pool::SetUp(const GameObject* prefab, std::string poolName) {
    prefab_ = prefab;
    // Kept beside the Ref because it is still needed once the template is gone: PoolManager erases
    // its table entry by it, and SpawnAt uses 0 to tell a pool that never had a template.
    prefabKey_ = Key(prefab);
    poolName_ = std::move(poolName);
}

const Pool::Record* Pool::Find(const GameObject* instance) const {
    if (instance == nullptr) return nullptr;
    const auto it = records_.find(Key(instance));
    return it != records_.end() ? &it->second : nullptr;
}

bool Pool::IsSpawned(const GameObject* instance) const {
    const Record* r = Find(instance);
    return r != nullptr && r->spawned;
}

int Pool::spawnedCount() const {
    Prune();
    return static_cast<int>(spawned_.size());
}

int Pool::despawnedCount() const {
    Prune();
    return static_cast<int>(idle_.size());
}

int Pool::pendingPreload() const {
    int n = 0;
    for (const PreloadJob& job : preload_)
        n += job.remaining;
    return n;
}

void Pool::Forget(uint64_t key) const {
    records_.erase(key);
    PoolManager::Disown(key);
}

// Needs a valid slot, so the list can't be empty. With A, B, C, D in the list, removing slot 1
// moves D there, sets the slot in D's record to 1 and leaves A, D, C. The list therefore does not
// keep the order of spawning.
void Pool::RemoveFromSpawned(uint32_t slot) const {
    // Swap with the last, so that putting one away never walks the others.
    const uint32_t last = static_cast<uint32_t>(spawned_.size() - 1);
    if (slot != last) {
        spawned_[slot] = spawned_[last];
        if (auto it = records_.find(Key(spawned_[slot])); it != records_.end())
            it->second.slot = slot;
    }
    spawned_.pop_back();
}

void Pool::Prune() const {
    // Goes from the back because removal fills slot i with the last entry, which this loop has
    // already checked and kept.
    for (size_t i = spawned_.size(); i-- > 0;) {
        const GameObject* go = spawned_[i].Get();
        if (go != nullptr && !Dying(go)) continue;
        // Read before the removal, which overwrites this slot, and from the Ref, since the object
        // itself may be gone.
        const uint64_t key = Key(spawned_[i]);
        RemoveFromSpawned(static_cast<uint32_t>(i));
        Forget(key);
    }
    std::erase_if(idle_, [this](const Ref<GameObject>& ref) {
        const GameObject* go = ref.Get();
        if (go != nullptr && !Dying(go)) return false;
        Forget(Key(ref));
        return true;
    });
}

// Pops from the back until a living instance turns up, forgetting dead ones on the way. The
// instance returned is in neither list until SpawnAt adds it to spawned_.
GameObject* Pool::TakeIdle() {
    while (!idle_.empty()) {
        const Ref<GameObject> ref = idle_.back();
        idle_.pop_back();
        GameObject* go = ref.Get();
        if (go != nullptr && !Dying(go)) return go;
        Forget(Key(ref));
    }
    return nullptr;
}

GameObject* Pool::MakeInstance() {
    const GameObject* prefab = prefab_.Get();
    if (prefab == nullptr) return nullptr;
    // Under the inactive holder the copy does not wake up; it will when it is first spawned.
    GameObject* made = Object::Instantiate(prefab, gameObject()->transform(), false);
    if (made == nullptr) return nullptr;
    made->SetActive(false);
    const uint64_t key = Key(made);
    // Life starts at 0, so the first spawn is life 1. The caller must put the instance into one of
    // the lists.
    records_[key] = Record{};
    PoolManager::Own(key, this);
    return made;
}

int Pool::PreloadNow(int count) {
    if (prefab_.IsNull()) {
        Debug::LogError("The pool '" + poolName_ + "' can't preload: its template is gone");
        return 0;
    }
    // Stops at the first failed copy and answers how many were made, which is how RunPreload
    // notices a failure; a count of 0 or less makes none.
    int made = 0;
    for (; made < count; ++made) {
        GameObject* go = MakeInstance();
        if (go == nullptr) break;
        idle_.emplace_back(go);
    }
    return made;
}

void Pool::Preload(int count, int perFrame) {
    if (count <= 0) return;
    // At least 1 a frame: with 0 the batch would be empty, the job would never shrink, and those
    // queued behind it would never start.
    preload_.push_back({count, std::max(1, perFrame)});
}

void Pool::RunPreload() {
    if (preload_.empty()) return;
    PreloadJob& job = preload_.front();
    // Only the front job advances in one call. A job of 10 at 4 a frame makes 4, 4 and then 2.
    const int batch = std::min(job.remaining, job.perFrame);
    if (PreloadNow(batch) < batch) {
        preload_.clear();  // the template is gone or will not copy; the rest would fail alike
        return;
    }
    job.remaining -= batch;
    if (job.remaining <= 0) preload_.pop_front();
}

GameObject* Pool::Spawn(const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return SpawnAt(&position, &rotation, parent);
}

GameObject* Pool::Spawn(Transform* parent) {
    return SpawnAt(nullptr, nullptr, parent);
}

GameObject* Pool::SpawnAt(const Vector3* position, const Quaternion* rotation, Transform* parent) {
    const GameObject* prefab = prefab_.Get();
    if (prefab == nullptr) {
        Debug::LogError(
            "The pool '" + poolName_ +
            (prefabKey_ == 0 ? "' has no template" : "' can't spawn: its template is gone"));
        return nullptr;
    }
    GameObject* instance = TakeIdle();
    if (instance == nullptr) instance = MakeInstance();
    if (instance == nullptr) {
        Debug::LogError("The pool '" + poolName_ + "' could not copy its template");
        return nullptr;
    }
    // Recorded as spawned before activation, so that an OnEnable that despawns the instance finds
    // it in order. The reference is not used after activation, when the record may have been
    // erased.
    Record& record = records_[Key(instance)];
    record.spawned = true;
    // Kept for the check after activation. If OnEnable puts the instance away and something spawns
    // it again, the record has moved on, say from life 3 to 4; the inner call has sent OnSpawned,
    // and this one must not send it twice.
    const uint32_t life = ++record.life;
    record.slot = static_cast<uint32_t>(spawned_.size());
    spawned_.emplace_back(instance);

    instance->SetActive(false);  // placed and parented before anything of it wakes
    Transform* t = instance->transform();
    if (parent != nullptr) {
        t->SetParent(parent, false);
    } else {
        // Out of the holder's scene, which outlives loads, into the scene being played.
        SceneManager::MoveToCreationScene(instance);
    }
    const Transform* pt = prefab->transform();
    if (position != nullptr) {
        t->SetPositionAndRotation(*position, *rotation);
    } else {
        t->SetLocalPosition(pt->localPosition());
        t->SetLocalRotation(pt->localRotation());
    }
    t->SetLocalScale(pt->localScale());
    instance->SetActive(true);

    // OnEnable may have put it away again already; then it has heard OnDespawned instead.
    if (const Record* now = Find(instance); now != nullptr && now->spawned && now->life == life) {
        for (IPoolable* p : instance->GetComponentsInChildren<IPoolable>(true))
            p->OnSpawned();
    }
    // Clears out instances destroyed elsewhere without a full walk on each spawn. If 64 entries
    // shrink to 50, the next walk comes at 100; if 20 are left, it comes at 64 again.
    if (spawned_.size() >= pruneAt_) {
        Prune();
        pruneAt_ = std::max<size_t>(64, 2 * spawned_.size());
    }
    return instance;
}

void Pool::Despawn(GameObject* instance, float delay) {
    if (instance == nullptr) {
        Debug::LogWarning("Pool.Despawn: there is nothing to put away in the pool '" + poolName_ +
                          "'");
        return;
    }
    const Record* record = Find(instance);
    if (record == nullptr) {
        Debug::LogWarning("'" + NameOf(instance) + "' was not spawned by the pool '" + poolName_ +
                          "'; leaving it alone");
        return;
    }
    if (!record->spawned) {
        Debug::LogWarning("'" + NameOf(instance) + "' is in the pool '" + poolName_ + "' already");
        return;
    }
    // A zero, negative, infinite or NaN delay puts the instance away now. With a real delay it
    // stays spawned, and the life sent along ties the request to this use of it.
    if (std::isfinite(delay) && delay > 0.0f) {
        PoolManager::ScheduleDespawn(this, instance, record->life, delay);
        return;
    }
    DespawnNow(instance);
}

void Pool::DespawnNow(GameObject* instance) {
    const uint64_t key = Key(instance);
    auto it = records_.find(key);
    if (it == records_.end() || !it->second.spawned) return;
    // An object being destroyed is only dropped from the books: it hears no OnDespawned and is not
    // moved to the holder.
    if (Dying(instance)) {
        RemoveFromSpawned(it->second.slot);
        Forget(key);
        return;
    }
    // Marked first, so that a listener that despawns it again is told it is back already.
    it->second.spawned = false;
    // The iterator is not used past this line: a listener may spawn, and a new record can rehash
    // the map. The key stays good.
    RemoveFromSpawned(it->second.slot);
    for (IPoolable* p : instance->GetComponentsInChildren<IPoolable>(true))
        p->OnDespawned();
    if (prefab_.IsNull()) {
        // Nothing will ever be spawned from this pool again.
        Forget(key);
        Object::Destroy(instance);
        return;
    }
    instance->SetActive(false);
    instance->transform()->SetParent(gameObject()->transform(), false);
    // Added last, so that a listener that spawns from this pool can't be given this instance while
    // it is still being put away.
    idle_.emplace_back(instance);
}

void Pool::DespawnAll() {
    // Works on a copy because removal reorders spawned_ and listeners may change it. IsSpawned is
    // asked again since a listener may have put a later entry away already.
    const std::vector<Ref<GameObject>> spawned = spawned_;
    for (const Ref<GameObject>& ref : spawned) {
        if (GameObject* go = ref.Get(); go != nullptr && IsSpawned(go)) DespawnNow(go);
    }
    Prune();
}

// May run on many frames, as PoolManager::Step calls it for as long as spawned instances outlive
// the template; later calls find little left to do.
void Pool::WindDown() {
    preload_.clear();
    for (const Ref<GameObject>& ref : idle_) {
        Forget(Key(ref));
        if (GameObject* go = ref.Get()) Object::Destroy(go);
    }
    idle_.clear();
    Prune();
}

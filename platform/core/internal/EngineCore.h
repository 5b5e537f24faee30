#pragma once
// Engine internals shared by the engine's own sources: the world's state, the lifecycle rules and
// the per-frame lists. Nothing outside platform/ includes this.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace detail {

struct SceneRecord {
    int handle = 0;
    std::string name;
    std::vector<GameObject*> roots;  // owned, in order
    bool live = false;               // built and running: its objects can be active
    bool templateStore = false;
    bool persistent = false;  // the scene of objects that survive loads
};

// Components that receive one per-frame call. Removal leaves a hole so that a list can change
// while it is being walked; holes are squeezed out at the end of the frame.
class CallbackList {
public:
    void Add(Component* c, uint32_t& slot) {
        slot = static_cast<uint32_t>(items_.size());
        items_.push_back(c);
    }
    void Remove(uint32_t& slot) {
        if (slot == ~0u) return;
        items_[slot] = nullptr;
        ++holes_;
        slot = ~0u;
    }
    void Compact(int kind);
    std::vector<Component*>& items() { return items_; }
    bool empty() const { return items_.size() == holes_; }
    void Clear() {
        items_.clear();
        holes_ = 0;
    }

private:
    std::vector<Component*> items_;
    size_t holes_ = 0;
};

struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain load
    int framesLeft = 0;
};

struct PendingUnload {
    int handle;
    std::shared_ptr<AsyncOperation> operation;
};

struct DelayedDestroy {
    Ref<Object> target;
    double due;
};

struct SystemEntry {
    int id;
    Engine::Phase phase;
    std::function<void()> run;
};

struct World {
    Backend* backend = nullptr;
    std::vector<std::unique_ptr<SceneRecord>> scenes;
    int nextSceneHandle = 1;
    SceneRecord* activeScene = nullptr;
    SceneRecord* persistentScene = nullptr;
    SceneRecord* templateStore = nullptr;
    std::vector<SceneRecord*> building;  // scenes whose builders are running, innermost last

    CallbackList lists[Component::kListCount];
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    int asyncPrepareFrames = 2;

    std::vector<SystemEntry> systems;
    int nextSystemId = 1;
    std::vector<std::function<void()>> shutdownHooks;
    std::vector<void (*)()> serviceFreers;  // in order of making
    bool servicesClosed = false;            // Shutdown has begun freeing them
};

class EngineCore {
public:
    static World* world() { return world_; }
    static World& W() { return *world_; }

    static void Boot(Backend& backend);
    static void Shutdown();
    static void Frame(float unscaledDelta);

    // Lifecycle.
    static void AttachComponent(GameObject* go, std::unique_ptr<Component> component);
    static void RefreshActivation(GameObject* go);
    static void SetComponentEnabled(Component* c, bool enabled);
    static void RequestDestroy(Object* object, float delay);
    static void DestroyGameObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    static void RemoveFromLists(Component* c);

    // Hierarchy.
    static SceneRecord* CreationScene();
    static void LinkAsRoot(GameObject* go, SceneRecord* scene);
    static void Unlink(GameObject* go);
    static void SetSceneRecursive(GameObject* go, SceneRecord* scene);
    static void MoveToPersistentScene(GameObject* go);
    static void MoveToCreationScene(GameObject* go);
    static GameObject* Clone(const GameObject* original, Transform* parent, const Vector3* position,
                             const Quaternion* rotation, bool worldPositionStays);

    // Calls `f` on every live component of every running scene (pause, focus and quit notices).
    static void ForEachLiveComponent(const std::function<void(Component*)>& f);

    // Scenes.
    static SceneRecord* FindScene(int handle);
    static SceneRecord* NewScene(std::string name);
    static void LoadNow(const std::string& name, LoadSceneMode mode);
    static void UnloadNow(SceneRecord* scene);
    static SceneRecord* TemplateStore();
    // Builds objects into `scene` without waking them; the caller makes the scene live.
    static void BuildInto(SceneRecord* scene, const std::function<void()>& build);

private:
    static void Activate(GameObject* go);
    static void MarkActive(GameObject* go, std::vector<Ref<GameObject>>& order);
    static void Deactivate(GameObject* go);
    static void Enable(Component* c);
    static void Disable(Component* c);
    static void AddToFrameLists(Component* c);
    static void FlushStarts();
    static void RunList(int kind);
    static void RunSystems(Engine::Phase phase);
    static void ProcessDestroys();
    // Sets the flag that Destroy was asked for (GameObject / Component::destroyRequested).
    static void MarkDestroyRequested(Object* object);
    static void ProcessSceneOperations();
    static void MarkDestroying(GameObject* go);
    static void CallOnDestroy(GameObject* go);
    static void AdvanceTime(float unscaledDelta);
    static GameObject* CloneTree(const GameObject* src, CloneContext& ctx);

    static inline World* world_ = nullptr;
    friend class ::Engine;
};

}  // namespace detail

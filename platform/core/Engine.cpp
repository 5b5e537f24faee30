/*
 * Runs the game world from boot to shutdown: it advances the clocks, calls components and systems
 * in a fixed order each frame, and carries out object activation, cloning, destruction and scene
 * changes. The public Engine calls are thin wrappers around EngineCore, which keeps its state in
 * one World that exists only between boot and shutdown. Components move from the start queue to
 * the per-callback frame lists once Start has run, and leave both when disabled. Destroys and
 * queued scene changes are collected during a frame and carried out after LateUpdate, before
 * rendering. Callbacks may change almost anything, so the walks here copy lists, hold Refs or test
 * flags again after each call.
 */
#include "platform/core/Engine.h"

#include "platform/core/BootService.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/internal/EngineCore.h"
#include "platform/core/internal/RoutineScheduler.h"

// ---------------------------------------------------------------------------------------------
// Engine: the public face.

void Engine::Boot(Backend& backend, const Options& options) {
    // Booting over a running engine ends the old one first, so its quit callbacks and its save
    // happen before the settings below are reset.
    if (isRunning()) Shutdown();
    Application::Reset();
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    if (options.developmentBuild.has_value())
        Application::SetDevelopmentBuild(*options.developmentBuild);
    PlayerPrefs::Reset();
    if (options.seed.has_value()) {
        Random::InitState(*options.seed);
    } else {
        Random::InitState(std::random_device{}());
    }
    Resources::Reset(options.assetRoot, options.assetOverlay);
    Screen::SetSize(1080, 1920);
    // Comes last because it creates the world: isRunning() stays false until the settings above
    // are in place.
    detail::EngineCore::Boot(backend);
}

void Engine::Shutdown() {
    if (!isRunning()) return;
    detail::EngineCore::Shutdown();
    // Saved after the teardown, so that values written by quit handlers, OnDestroy or shutdown
    // hooks are kept too.
    PlayerPrefs::Save();
}

bool Engine::isRunning() {
    // The world pointer is the only running flag. It stays set throughout the teardown, so hooks
    // and OnDestroy still see a running engine.
    return detail::EngineCore::world() != nullptr;
}

Backend& Engine::backend() {
    assert(isRunning());
    return *detail::EngineCore::W().backend;
}

void Engine::Frame(float unscaledDeltaSeconds) {
    detail::EngineCore::Frame(unscaledDeltaSeconds);
    // What was saved during the frame reaches the disk now, before a crash or a kill could lose it.
    PlayerPrefs::Save();
}

void Engine::AtShutdown(std::function<void()> hook) {
    // Hooks run in the order they were added, after the scenes are gone but before the adopted
    // services are freed.
    detail::EngineCore::W().shutdownHooks.push_back(std::move(hook));
}

bool BootServices::open() {
    const detail::World* w = detail::EngineCore::world();
    // Stays true while scenes are torn down and hooks run, and turns false just before the first
    // service is freed.
    return w != nullptr && !w->servicesClosed;
}

void BootServices::Adopt(void (*free)()) {
    // Freed in reverse order of adoption, so a service goes before the ones adopted ahead of it.
    detail::EngineCore::W().serviceFreers.push_back(free);
}

int Engine::AddSystem(Phase phase, std::function<void()> system) {
    auto& w = detail::EngineCore::W();
    // Ids count up and are not reused within a world, so an old id cannot remove a newer system.
    // Systems of one phase run in the order they were added.
    const int id = w.nextSystemId++;
    w.systems.push_back({id, phase, std::move(system)});
    return id;
}

void Engine::RemoveSystem(int id) {
    // The systems vanish with the world, so an owner that outlives the engine may still call this.
    if (!isRunning()) return;
    std::erase_if(detail::EngineCore::W().systems,
                  [id](const detail::SystemEntry& s) { return s.id == id; });
}

namespace detail {

// ---------------------------------------------------------------------------------------------
// Boot, shutdown, frame.

void EngineCore::Boot(Backend& backend) {
    world_ = new World();
    world_->backend = &backend;
    Time::Reset();
    RoutineScheduler::Reset();
    SceneManager::sceneLoaded.RemoveAllListeners();
    SceneManager::sceneUnloaded.RemoveAllListeners();
    SceneRecord* store = NewScene("<templates>");
    // The store is not marked live, unlike other scenes, so RefreshActivation keeps its objects
    // inactive and they never get Awake.
    store->templateStore = true;
    world_->templateStore = store;
}

void EngineCore::Shutdown() {
    World& w = W();
    // The quit notices go out while every scene is still whole, so handlers can reach other
    // objects.
    ForEachLiveComponent([](Component* c) { c->OnApplicationQuit(); });
    Application::quitting.Invoke();
    // Loaded scenes first, in reverse order, then the survivors, then the templates.
    std::vector<SceneRecord*> order;
    for (auto it = w.scenes.rbegin(); it != w.scenes.rend(); ++it) {
        if (!(*it)->persistent && !(*it)->templateStore) order.push_back(it->get());
    }
    if (w.persistentScene != nullptr) order.push_back(w.persistentScene);
    for (SceneRecord* s : order)
        UnloadNow(s);
    // Carries out the destroys still queued, including those that OnDestroy asked for while the
    // scenes were unloading.
    ProcessDestroys();
    // Template objects never woke up; they only need freeing.
    for (GameObject* root : w.templateStore->roots)
        delete root;
    w.templateStore->roots.clear();
    RoutineScheduler::Reset();
    // Moved out first, so a hook that registers another does not change the list being walked.
    const auto hooks = std::move(w.shutdownHooks);
    for (const auto& hook : hooks)
        hook();
    w.servicesClosed = true;
    while (!w.serviceFreers.empty()) {
        void (*free)() = w.serviceFreers.back();
        // Removed before the call, and the loop looks at the list afresh each time, so a freer may
        // touch the list without being run twice.
        w.serviceFreers.pop_back();
        free();
    }
    delete world_;
    world_ = nullptr;
}

void EngineCore::AdvanceTime(float unscaledDelta) {
    // A negative, infinite or NaN delta counts as 0, so the clocks never run backwards or turn
    // into NaN from bad input.
    const float dt = std::max(0.0f, std::isfinite(unscaledDelta) ? unscaledDelta : 0.0f);
    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = dt;
    Time::unscaledTime_ += static_cast<double>(dt);
    // The cap applies before the time scale and only to scaled time. With a cap of 0.1 and a scale
    // of 2, a frame of 0.5 s adds 0.5 to unscaled time but 0.2 to scaled time and to the
    // fixed-step accumulator.
    Time::deltaTime_ = std::min(dt, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::time_ += static_cast<double>(Time::deltaTime_);
    Time::fixedAccumulator_ += static_cast<double>(Time::deltaTime_);
}

void EngineCore::Frame(float unscaledDelta) {
    World& w = W();
    // Must precede everything else, as input, callbacks and routine waits of this frame all read
    // the new times.
    AdvanceTime(unscaledDelta);

    w.backend->PollInput();
    RunSystems(Engine::Phase::Input);

    const double step = static_cast<double>(Time::fixedDeltaTime_);
    int steps = 0;
    // The tolerance lets a step run when rounding left the sum a hair short. With a step of 0.02
    // and 0.019995 gathered, the step runs and leaves about -0.000005, which the next frame's
    // delta makes up.
    while (Time::fixedAccumulator_ + kWaitTolerance >= step &&
           steps < Time::kMaximumFixedStepsPerFrame) {
        Time::fixedAccumulator_ -= step;
        Time::fixedTime_ += step;
        ++Time::fixedStepCount_;
        ++steps;
        Time::inFixedStep_ = true;
        // Done in every step, so a component enabled by the previous step gets its Start before
        // its first FixedUpdate.
        FlushStarts();
        RunList(Component::kFixedList);
        RunSystems(Engine::Phase::FixedStep);
        RoutineScheduler::ResumeFixedStep();
        Time::inFixedStep_ = false;
    }
    // Whatever a capped frame could not step is dropped rather than carried into a burst.
    if (Time::fixedAccumulator_ >= step) Time::fixedAccumulator_ = 0.0;

    // Also catches components enabled by input systems or fixed steps. They join the update list
    // before RunList reads its length, so their first Update comes in this same frame.
    FlushStarts();
    RunList(Component::kUpdateList);
    RoutineScheduler::ResumeFrame();
    RunSystems(Engine::Phase::AfterUpdate);
    RunList(Component::kLateList);

    // Comes before the scene operations and Render, so objects destroyed by this frame's callbacks
    // are not drawn. Destroys requested while a scene unloads stay queued until the next frame.
    ProcessDestroys();
    ProcessSceneOperations();

    RunSystems(Engine::Phase::Render);
    w.backend->Render();

    // No list is being walked at this point, so the entries can be moved and their slots
    // renumbered.
    for (int k = 0; k < Component::kListCount; ++k)
        w.lists[k].Compact(k);
    RoutineScheduler::Compact();
}

void EngineCore::RunSystems(Engine::Phase phase) {
    World& w = W();
    // The size is read on each turn, so a system added for this phase by another one still runs in
    // the same pass.
    for (size_t i = 0; i < w.systems.size(); ++i) {
        if (w.systems[i].phase == phase) {
            auto run = w.systems[i].run;  // a system may remove itself
            run();
        }
    }
}

void EngineCore::RunList(int kind) {
    // Components added during the walk wait for the next frame; removed ones leave holes.
    std::vector<Component*>& items = W().lists[kind].items();
    // Walked by index up to this count, because a callback that adds a component may make the
    // vector reallocate.
    const size_t count = items.size();
    switch (kind) {
        case Component::kFixedList:
            for (size_t i = 0; i < count; ++i) {
                if (Component* c = items[i]) c->FixedUpdate();
            }
            break;
        case Component::kUpdateList:
            for (size_t i = 0; i < count; ++i) {
                if (Component* c = items[i]) c->Update();
            }
            break;
        case Component::kLateList:
            for (size_t i = 0; i < count; ++i) {
                if (Component* c = items[i]) c->LateUpdate();
            }
            break;
        default:
            break;
    }
}

void CallbackList::Compact(int kind) {
    if (holes_ == 0) return;
    size_t write = 0;
    // Closes the holes in place and keeps the call order: A, null, B becomes A, B, with B's slot
    // going from 2 to 1. The write position never passes the one being read.
    for (Component* c : items_) {
        if (c == nullptr) continue;
        // Removal finds an entry by this slot, so it has to follow every move.
        c->listSlot_[kind] = static_cast<uint32_t>(write);
        items_[write++] = c;
    }
    items_.resize(write);
    holes_ = 0;
}

void EngineCore::FlushStarts() {
    CallbackList& list = W().lists[Component::kStartList];
    // A Start may enable further components, which queue up anew, so this repeats until nobody is
    // left waiting.
    while (!list.empty()) {
        std::vector<Component*> pending;
        pending.swap(list.items());
        list.Clear();
        for (Component* c : pending) {
            // The slots point into the queue just taken away. Left as they were, disabling one of
            // these components during the walk could clear somebody else's entry in the new queue.
            if (c != nullptr) c->listSlot_[Component::kStartList] = ~0u;
        }
        for (Component* c : pending) {
            // Disabled or destroyed since it was queued: its slot was cleared and live_ is off.
            if (c == nullptr || !c->live_ || c->started_) continue;
            // Set before the call, so a component switched off and on inside its own Start is not
            // queued for a second one. It also drops duplicates: one re-enabled by an earlier
            // Start sits in both queues but starts once.
            c->started_ = true;
            c->Start();
            // If Start switched the component off, it stays off the lists until Enable adds it,
            // which then skips the queue.
            if (c->live_) AddToFrameLists(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void EngineCore::AddToFrameLists(Component* c) {
    World& w = W();
    // Only callbacks flagged for this component earn a list entry, so the per-frame walks do not
    // visit components with nothing to run.
    if (c->callbacks_ & Component::kFixedUpdate)
        w.lists[Component::kFixedList].Add(c, c->listSlot_[Component::kFixedList]);
    if (c->callbacks_ & Component::kUpdate)
        w.lists[Component::kUpdateList].Add(c, c->listSlot_[Component::kUpdateList]);
    if (c->callbacks_ & Component::kLateUpdate)
        w.lists[Component::kLateList].Add(c, c->listSlot_[Component::kLateList]);
}

void EngineCore::RemoveFromLists(Component* c) {
    if (world_ == nullptr) return;
    // Covers the start queue as well: a component disabled before its Start does not get one until
    // it is enabled again.
    for (int k = 0; k < Component::kListCount; ++k)
        W().lists[k].Remove(c->listSlot_[k]);
}

void EngineCore::Enable(Component* c) {
    // Raised before OnEnable, so that switching the component off in there is seen as a real
    // change and runs Disable.
    c->live_ = true;
    c->OnEnable();
    if (!c->live_) return;  // OnEnable switched it off again
    if (!c->started_) {
        // The first enabling only queues the component. Start follows at the next FlushStarts, and
        // the frame lists after that.
        W().lists[Component::kStartList].Add(c, c->listSlot_[Component::kStartList]);
    } else {
        AddToFrameLists(c);
    }
}

void EngineCore::Disable(Component* c) {
    c->live_ = false;
    // Leaves the lists before OnDisable. In the other order, a component that re-enables itself in
    // OnDisable would lose the entries it had just gained.
    RemoveFromLists(c);
    c->OnDisable();
}

void EngineCore::AttachComponent(GameObject* go, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = go;
    // The object owns the component from here on, and Awake below can already find it there.
    go->components_.push_back(std::move(component));
    if (!go->activeInHierarchy_) return;  // woken with its object
    c->awoken_ = true;
    c->Awake();
    // Awake may have deactivated the object or disabled the component. It may also have toggled it
    // off and on, which has already run Enable, so a live one must not be enabled twice.
    if (go->activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroying_) Enable(c);
}

void EngineCore::SetComponentEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    // Stored even while the object is inactive; Activate reads it when the object wakes.
    c->enabled_ = enabled;
    GameObject* go = c->gameObject_;
    if (go == nullptr || !go->activeInHierarchy_ || c->destroying_) return;
    if (enabled && !c->live_) {
        Enable(c);
    } else if (!enabled && c->live_) {
        Disable(c);
    }
}

void EngineCore::RefreshActivation(GameObject* go) {
    bool now = go->activeSelf_ && !go->suspended_ && !go->destroying_ && go->scene_ != nullptr;
    // A child follows its parent and a root follows its scene. Roots of a scene under construction
    // therefore sleep until LoadNow marks the scene live.
    if (now) now = go->parent_ != nullptr ? go->parent_->activeInHierarchy_ : go->scene_->live;
    if (now == go->activeInHierarchy_) return;
    if (now) {
        Activate(go);
    } else {
        Deactivate(go);
    }
}

void EngineCore::MarkActive(GameObject* go, std::vector<Ref<GameObject>>& order) {
    go->activeInHierarchy_ = true;
    // Parents come before their children, which is the order of the Awake calls. Refs are used
    // because a callback may free objects further down the list.
    order.emplace_back(go);
    for (GameObject* child : go->children_) {
        // A child that is switched off keeps its whole subtree out, even where objects below it
        // are switched on themselves.
        if (child->activeSelf_ && !child->suspended_ && !child->destroying_ &&
            !child->activeInHierarchy_) {
            MarkActive(child, order);
        }
    }
}

void EngineCore::Activate(GameObject* go) {
    // The whole hierarchy is active before anyone hears of it, so that an Awake or OnEnable may
    // start routines on, or enable, objects further down that have not woken yet.
    std::vector<Ref<GameObject>> order;
    MarkActive(go, order);
    for (const Ref<GameObject>& ref : order) {
        GameObject* g = ref.Get();
        if (g == nullptr) continue;
        // Index loop: a callback may add components.
        for (size_t i = 1; i < g->components_.size(); ++i) {
            if (!g->activeInHierarchy_) break;  // a callback deactivated it; that call did the rest
            Component* c = g->components_[i].get();
            if (c->destroying_) continue;
            if (!c->awoken_) {
                // Set before the call, so deactivating and reactivating the object inside Awake
                // does not wake the component twice.
                c->awoken_ = true;
                c->Awake();
                if (!g->activeInHierarchy_) break;
            }
            if (c->enabled_ && !c->live_) Enable(c);
        }
    }
}

void EngineCore::Deactivate(GameObject* go) {
    // Cleared before any callback, so code in OnDisable already sees the object as inactive.
    go->activeInHierarchy_ = false;
    for (size_t i = 1; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // Stops the routines of disabled components too, which never reach Disable below.
        RoutineScheduler::StopOwnedBy(c);
        if (c->live_) Disable(c);
        if (go->activeInHierarchy_)
            return;  // a callback activated it again; that call did the rest
    }
    // A copy, since OnDisable may move children elsewhere. The parent test below passes over those
    // that have left.
    const std::vector<GameObject*> children = go->children_;
    for (GameObject* child : children) {
        if (go->activeInHierarchy_) return;
        if (child->parent_ == go && child->activeInHierarchy_) Deactivate(child);
    }
}

void EngineCore::ForEachLiveComponent(const std::function<void(Component*)>& f) {
    if (world_ == nullptr) return;
    // Collect first: a notification may create or destroy objects.
    std::vector<Ref<Component>> targets;
    std::function<void(GameObject*)> collect = [&](GameObject* go) {
        if (!go->activeInHierarchy_) return;
        for (const auto& c : go->components_) {
            if (c->live_) targets.emplace_back(c.get());
        }
        for (GameObject* child : go->children_)
            collect(child);
    };
    for (auto& scene : W().scenes) {
        if (!scene->live) continue;
        for (GameObject* root : scene->roots)
            collect(root);
    }
    for (auto& target : targets) {
        // Checked again, because an earlier notification may have destroyed or disabled this
        // target.
        if (Component* c = target.Get(); c != nullptr && c->live_) f(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction.

void EngineCore::RequestDestroy(Object* object, float delay) {
    if (object == nullptr || world_ == nullptr) return;
    if (dynamic_cast<Transform*>(object) != nullptr) {
        Debug::LogError("Can't destroy Transform component. Destroy its GameObject instead.");
        return;
    }
    // A zero or negative delay goes straight to the queue, where the object lives on until
    // ProcessDestroys. A positive one is turned into a due time on the same clock that
    // ProcessDestroys reads.
    if (delay > 0.0f) {
        W().delayedDestroys.push_back(
            {Ref<Object>(object), Time::timeAsDouble() + static_cast<double>(delay)});
    } else {
        W().destroyQueue.push_back(Ref<Object>(object));
        // Flagged at once, although the object keeps working until the queue is processed;
        // destroying_ is set only then.
        MarkDestroyRequested(object);
    }
}

void EngineCore::MarkDestroyRequested(Object* object) {
    // A null object, as an expired Ref gives for a delayed destroy, fails both casts and is
    // ignored.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->destroyRequested_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->destroyRequested_ = true;
    }
}

void EngineCore::ProcessDestroys() {
    World& w = W();
    const double now = Time::timeAsDouble();
    // The index moves on only when nothing was erased, since an erase slides the next entry into
    // this place.
    for (size_t i = 0; i < w.delayedDestroys.size();) {
        if (w.delayedDestroys[i].due <= now + kWaitTolerance) {
            MarkDestroyRequested(w.delayedDestroys[i].target.Get());
            w.destroyQueue.push_back(w.delayedDestroys[i].target);
            w.delayedDestroys.erase(w.delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in the same pass.
    for (size_t i = 0; i < w.destroyQueue.size(); ++i) {
        Object* o = w.destroyQueue[i].Get();
        // Already gone: queued twice, or freed earlier in this pass.
        if (o == nullptr) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyGameObjectNow(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyComponentNow(c);
        }
    }
    w.destroyQueue.clear();
}

void EngineCore::MarkDestroying(GameObject* go) {
    // The whole subtree is marked before any callback runs. Activation, enabling and repeated
    // destruction all test this flag, so nothing can wake up again halfway through.
    go->destroying_ = true;
    for (auto& c : go->components_)
        c->destroying_ = true;
    for (GameObject* child : go->children_)
        MarkDestroying(child);
}

void EngineCore::CallOnDestroy(GameObject* go) {
    for (size_t i = 1; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // Needed besides the stop in Deactivate, which an object that was already inactive does
        // not pass through.
        RoutineScheduler::StopOwnedBy(c);
        // OnDestroy pairs with Awake: a component that never woke is freed without the call.
        if (c->awoken_) c->OnDestroy();
    }
    const std::vector<GameObject*> children = go->children_;
    for (GameObject* child : children)
        CallOnDestroy(child);
}

void EngineCore::DestroyGameObjectNow(GameObject* go) {
    if (go->destroying_) return;
    if (go->scene_ != nullptr && go->scene_->templateStore) {
        // Templates belong to the store for the whole run.
        Debug::LogError("Destroying assets is not permitted to avoid data loss: '" + go->name_ +
                        "'");
        return;
    }
    MarkDestroying(go);
    // Every OnDisable in the subtree comes before the first OnDestroy, so OnDestroy finds the
    // whole subtree inactive but still allocated.
    if (go->activeInHierarchy_) Deactivate(go);
    CallOnDestroy(go);
    // Has to precede the delete, or the parent's child list or the scene's roots would keep a
    // dangling pointer.
    Unlink(go);
    delete go;
}

void EngineCore::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    if (c->live_) Disable(c);
    RoutineScheduler::StopOwnedBy(c);
    if (c->awoken_) c->OnDestroy();
    // Disable did this only for a live component. No list may hold the pointer once the erase
    // below frees it.
    RemoveFromLists(c);
    auto& comps = c->gameObject_->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy.

SceneRecord* EngineCore::CreationScene() {
    World& w = W();
    // The innermost scene being built comes first, so objects made by a builder land in its scene
    // even when another scene is active.
    if (!w.building.empty()) return w.building.back();
    if (w.activeScene == nullptr) {
        // Objects made before any scene was loaded get a scene of their own, as in an empty editor.
        SceneRecord* s = NewScene("Untitled");
        // Live from the start, so its objects wake as soon as they are linked and refreshed.
        s->live = true;
        w.activeScene = s;
    }
    return w.activeScene;
}

void EngineCore::LinkAsRoot(GameObject* go, SceneRecord* scene) {
    go->parent_ = nullptr;
    SetSceneRecursive(go, scene);
    // Does not leave the old list: an object that is already linked must go through Unlink first,
    // or it would be listed twice.
    scene->roots.push_back(go);
}

namespace {

// An object is listed once; the search runs from the back, so that taking children off the end
// of a long list (a crowd handing its stickmen over) costs nothing per child.
void EraseListed(std::vector<GameObject*>& list, GameObject* go) {
    const auto it = std::find(list.rbegin(), list.rend(), go);
    // A reverse iterator's base() is one place behind the element it denotes, hence the next(). In
    // A, B, C a search for C stops at rbegin, whose base() is the end; one further on, base() is C
    // itself.
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

void EngineCore::Unlink(GameObject* go) {
    if (go->parent_ != nullptr) {
        EraseListed(go->parent_->children_, go);
        // The scene pointer is kept, so until LinkAsRoot or deletion follows, the object names a
        // scene that no longer lists it.
        go->parent_ = nullptr;
    } else if (go->scene_ != nullptr) {
        EraseListed(go->scene_->roots, go);
    }
}

void EngineCore::SetSceneRecursive(GameObject* go, SceneRecord* scene) {
    go->scene_ = scene;
    for (GameObject* child : go->children_)
        SetSceneRecursive(child, scene);
}

void EngineCore::MoveToPersistentScene(GameObject* go) {
    World& w = W();
    if (go->parent_ != nullptr) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    // Templates stay in their store, and an object that is already persistent needs no second
    // move.
    if (go->scene_ != nullptr && (go->scene_->templateStore || go->scene_->persistent)) return;
    if (w.persistentScene == nullptr) {
        // Made on first use. The persistent flag keeps a single-mode load from unloading it.
        w.persistentScene = NewScene("DontDestroyOnLoad");
        w.persistentScene->persistent = true;
        w.persistentScene->live = true;
    }
    Unlink(go);
    LinkAsRoot(go, w.persistentScene);
    RefreshActivation(go);  // a root of a scene still being built wakes up now
}

void EngineCore::MoveToCreationScene(GameObject* go) {
    if (go->destroying_) return;
    go->transform_->SetParent(nullptr, false);
    Unlink(go);
    LinkAsRoot(go, CreationScene());
    RefreshActivation(go);  // active or not as its new scene is
}

GameObject* EngineCore::Clone(const GameObject* original, Transform* parent,
                              const Vector3* position, const Quaternion* rotation,
                              bool worldPositionStays) {
    if (original == nullptr) return nullptr;
    CloneContext ctx;
    ctx.Begin();
    GameObject* root = CloneTree(original, ctx);
    ctx.End();  // remaps the Refs copied inside the clone

    root->name_ += "(Clone)";
    // Holds the clone asleep while it is linked and placed, so Awake and OnEnable see its final
    // parent and position.
    root->suspended_ = true;
    Transform* t = root->transform_;
    if (parent != nullptr) {
        root->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(root);
        SetSceneRecursive(root, parent->gameObject()->scene_);
    } else {
        LinkAsRoot(root, CreationScene());
    }
    t->MarkStale();
    if (position != nullptr) {
        // A caller that passes a position must pass a rotation too, as both are dereferenced.
        t->SetPositionAndRotation(*position, *rotation);
    } else if (parent != nullptr && worldPositionStays) {
        // Otherwise the copied local pose counts from the new parent. With no rotation and unit
        // scale, an unparented original at x = 1 cloned under a parent at x = 5 lands at x = 6, or
        // at x = 1 when the world position stays.
        t->SetPositionAndRotation(original->transform_->position(),
                                  original->transform_->rotation());
    }
    root->suspended_ = false;
    RefreshActivation(root);
    return root;
}

GameObject* EngineCore::CloneTree(const GameObject* src, CloneContext& ctx) {
    auto* go = new GameObject(src->name_);
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    // Only the object's own switch is copied. Whether the copy is active in the hierarchy is
    // worked out by RefreshActivation after Clone has linked it.
    go->activeSelf_ = src->activeSelf_;
    const Transform* st = src->transform_;
    Transform* t = go->transform_;
    t->localPosition_ = st->localPosition_;
    t->localRotation_ = st->localRotation_;
    t->localScale_ = st->localScale_;
    // Records original and copy as a pair, so that ctx.End can point Refs inside the clone at the
    // copies.
    ctx.Map(src, go);
    ctx.Map(st, t);
    // The transform was copied by hand above, so the loop begins behind entry 0.
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* c = src->components_[i].get();
        if (c->destroying_) continue;
        Component* copy = c->clone_(*c);
        copy->gameObject_ = go;
        go->components_.emplace_back(copy);
        ctx.Map(c, copy);
    }
    for (const GameObject* child : src->children_) {
        if (child->destroying_) continue;
        GameObject* childCopy = CloneTree(child, ctx);
        // Linked directly; the scene is filled in for the whole tree once Clone has placed the
        // root.
        childCopy->parent_ = go;
        go->children_.push_back(childCopy);
    }
    return go;
}

// ---------------------------------------------------------------------------------------------
// Scenes.

SceneRecord* EngineCore::FindScene(int handle) {
    if (world_ == nullptr) return nullptr;
    for (auto& s : W().scenes) {
        // Requests keep handles rather than pointers, so one whose scene has been unloaded
        // meanwhile simply finds nothing.
        if (s->handle == handle) return s.get();
    }
    return nullptr;
}

SceneRecord* EngineCore::NewScene(std::string name) {
    World& w = W();
    auto record = std::make_unique<SceneRecord>();
    // Not reused within a world, so an old handle cannot name a newer scene.
    record->handle = w.nextSceneHandle++;
    record->name = std::move(name);
    // Stays valid while the vector grows, because the vector holds owning pointers and not the
    // records themselves.
    SceneRecord* raw = record.get();
    w.scenes.push_back(std::move(record));
    return raw;
}

SceneRecord* EngineCore::TemplateStore() {
    return W().templateStore;
}

void EngineCore::BuildInto(SceneRecord* scene, const std::function<void()>& build) {
    World& w = W();
    // A stack, so a build started inside another returns to the outer scene when it ends.
    w.building.push_back(scene);
    try {
        build();
    } catch (const std::exception& e) {
        // A builder that throws leaves its scene with the objects made so far, and the load goes
        // on.
        Debug::LogException(e);
    }
    w.building.pop_back();
}

void EngineCore::LoadNow(const std::string& name, LoadSceneMode mode) {
    World& w = W();
    auto it = SceneManager::Builders().find(name);
    // Tested before anything is unloaded, so an unknown name leaves the current scenes untouched.
    if (it == SceneManager::Builders().end()) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been registered.");
        return;
    }
    const SceneManager::Builder builder = it->second;  // a builder may register scenes
    if (mode == LoadSceneMode::Single) {
        // Gathered first, since UnloadNow erases from the list being read here.
        std::vector<SceneRecord*> old;
        for (auto& s : w.scenes) {
            if (!s->persistent && !s->templateStore) old.push_back(s.get());
        }
        for (SceneRecord* s : old)
            UnloadNow(s);
    }
    SceneRecord* scene = NewScene(name);
    // Set before the build, so builder code that asks for the active scene gets this one. An
    // additive load takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || w.activeScene == nullptr) w.activeScene = scene;
    const Scene handle(scene->handle);
    BuildInto(scene, [&] { builder(handle); });
    // Raised only after the build, so every object of the scene exists before the first Awake
    // runs.
    scene->live = true;
    const std::vector<GameObject*> roots = scene->roots;
    for (GameObject* root : roots) {
        // An Awake may have moved a later root to another scene or under a parent; such a root is
        // no longer woken from here.
        if (root->scene_ == scene && root->parent_ == nullptr) RefreshActivation(root);
    }
    SceneManager::sceneLoaded.Invoke(handle, mode);
}

void EngineCore::UnloadNow(SceneRecord* scene) {
    World& w = W();
    // Roots in reverse, so later objects (which may hold on to earlier ones) go first.
    while (!scene->roots.empty()) {
        GameObject* root = scene->roots.back();
        if (root->destroying_) {
            // Destroying it again would return at once without unlinking it, and this loop would
            // never end.
            scene->roots.pop_back();
            continue;
        }
        DestroyGameObjectNow(root);
    }
    // Copied out because listeners and the erase below come after the record has been emptied.
    // During the event the record still exists but is neither live nor active.
    const Scene handle(scene->handle);
    const bool announce = !scene->templateStore;
    scene->live = false;
    if (w.activeScene == scene) w.activeScene = nullptr;
    if (w.persistentScene == scene) w.persistentScene = nullptr;
    if (announce) SceneManager::sceneUnloaded.Invoke(handle);
    std::erase_if(w.scenes, [scene](const auto& p) { return p.get() == scene; });
    if (w.activeScene == nullptr) {
        // The oldest ordinary scene left takes over; with none left, there is no active scene.
        for (auto& s : w.scenes) {
            if (!s->persistent && !s->templateStore) {
                w.activeScene = s.get();
                break;
            }
        }
    }
}

void EngineCore::ProcessSceneOperations() {
    World& w = W();
    std::vector<PendingUnload> unloads;
    // Taken out first, so an unload requested by a callback waits for the next frame.
    unloads.swap(w.unloads);
    for (PendingUnload& u : unloads) {
        if (SceneRecord* s = FindScene(u.handle)) UnloadNow(s);
        // Completes even when the scene was already gone, so nobody waits forever for it.
        if (u.operation) {
            u.operation->progress_ = 1.0f;
            u.operation->done_ = true;
            u.operation->completed.Invoke(u.operation.get());
        }
    }
    // Loads in the order they were asked for; a load waiting for activation holds nobody up.
    std::vector<PendingLoad> loads;
    loads.swap(w.loads);
    std::vector<PendingLoad> waiting;
    for (PendingLoad& load : loads) {
        // No operation means nobody tracks progress, so the scene loads in this pass without
        // preparation frames.
        if (!load.operation) {
            LoadNow(load.name, load.mode);
            continue;
        }
        AsyncOperation& op = *load.operation;
        if (load.framesLeft > 0) {
            --load.framesLeft;
            // At least 1, as it is a divisor. With 3 frames in all, progress goes 0.3, 0.6, 0.9,
            // and the load may activate in the same pass that reaches 0.9.
            const int total = std::max(1, w.asyncPrepareFrames);
            // Exactly 0.9 once prepared: callers wait for progress >= 0.9.
            op.progress_ = load.framesLeft == 0
                               ? 0.9f
                               : 0.9f * static_cast<float>(total - load.framesLeft) /
                                     static_cast<float>(total);
        }
        if (load.framesLeft == 0 && op.allowSceneActivation_) {
            // Runs the builder, the first Awakes and sceneLoaded before the operation reports
            // done, so a completion listener finds the scene in place.
            LoadNow(load.name, load.mode);
            op.progress_ = 1.0f;
            op.done_ = true;
            op.completed.Invoke(load.operation.get());
        } else {
            waiting.push_back(std::move(load));
        }
    }
    // Loads asked for during this pass come after the ones still waiting.
    for (PendingLoad& load : w.loads)
        waiting.push_back(std::move(load));
    // Holds the waiting loads in their old order, followed by the new requests.
    w.loads = std::move(waiting);
}

}  // namespace detail

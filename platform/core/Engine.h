#pragma once
// Boot, shutdown and the frame.
//
// One frame, in order:
//   input -> fixed steps (each: Start of new components, FixedUpdate, physics systems with their
//   contact callbacks, routines waiting for the fixed step) -> Start of new components -> Update
//   -> routines -> after-update systems (tweens) -> LateUpdate -> deferred destroys -> pending
//   scene loads and unloads -> render.
// Fixed steps consume scaled time in steps of Time::fixedDeltaTime, at most
// Time::kMaximumFixedStepsPerFrame a frame; a frame advances game time by at most
// Time::maximumDeltaTime.
#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class Backend;

class Engine {
public:
    struct Options {
        std::optional<uint32_t> seed;  // random seed; from the device when absent
        std::string dataDir;           // persistent data folder; default under the data home
        std::optional<bool> developmentBuild;  // default: on in debug builds
        std::string assetRoot;                 // folder of data assets; default: the source tree's
    };

    // Resets every process-wide engine service and starts with no scene loaded.
    static void Boot(Backend& backend, const Options& options = {});
    // Destroys every scene and object (with their OnDisable/OnDestroy) and saves the preferences.
    static void Shutdown();
    static bool isRunning();
    static Backend& backend();

    static void Frame(float unscaledDeltaSeconds);

    // Counts boots. Services that live for one boot (the physics world, the tween runner, input)
    // set themselves up on first use and do it again when this has changed.
    static uint64_t bootGeneration();
    // Runs at Shutdown after every scene and object is gone; Boot forgets these too.
    static void AtShutdown(std::function<void()> hook);

    enum class Phase { Input, FixedStep, AfterUpdate, Render };
    // Systems (physics, tweens, input) hook into the frame; Boot forgets all of them.
    static int AddSystem(Phase phase, std::function<void()> system);
    static void RemoveSystem(int id);
};

namespace detail {

// A service that lives for one engine boot (the physics world, the tween runner, input, ...),
// made on first use. T's constructor registers its frame work, with AddSystem below or with
// Engine::AddSystem; the instance is freed at Shutdown, after every object is gone, or when a
// later boot first asks.
//
// The freeing hook is registered once T is made, so shutdown hooks of T's constructor (and of
// services it makes first) run while T is still there. While T is being made or freed, Current()
// answers null: nothing reaches a half-built or half-gone instance. T asking for itself while
// being made is a programmer error, and in a release build answers null rather than recursing.
template <class T>
class PerBootService {
public:
    // This boot's instance, or null when none was made yet or no engine runs.
    static T* Current() {
        return instance_ != nullptr && generation_ == Engine::bootGeneration() &&
                       Engine::isRunning()
                   ? instance_
                   : nullptr;
    }
    // This boot's instance, made now if needed; null only when no engine runs.
    static T* Get() {
        if (T* live = Current()) return live;
        if (!Engine::isRunning()) return nullptr;
        assert(!constructing_ && "a per-boot service asked for itself while being made");
        if (constructing_) return nullptr;
        Free();  // an earlier boot's, if its shutdown hook did not run
        generation_ = Engine::bootGeneration();
        constructing_ = true;
        T* made = new T();
        constructing_ = false;
        instance_ = made;
        const uint64_t generation = generation_;
        Engine::AtShutdown([generation] {
            if (generation_ == generation) Free();
        });
        return instance_;
    }

    // For T's constructor: runs `work` (a member function of T, or a callable taking T&) on this
    // boot's instance in `phase` of every frame. The system looks the instance up each time
    // instead of holding `this`, so it can never reach a freed one.
    template <class F>
    static int AddSystem(Engine::Phase phase, F work) {
        return Engine::AddSystem(phase, [work = std::move(work)] {
            if (T* live = Current()) std::invoke(work, *live);
        });
    }

private:
    static void Free() {
        T* gone = instance_;
        instance_ = nullptr;
        delete gone;
    }

    static inline T* instance_ = nullptr;
    static inline uint64_t generation_ = 0;
    static inline bool constructing_ = false;
};

}  // namespace detail

#pragma once
// Boot, shutdown and the frame.
//
// One frame, in order:
//   input -> fixed steps (each: Start of new components, FixedUpdate, physics systems with their
//   contact callbacks, routines waiting for the fixed step) -> Start of new components -> Update
//   -> routines -> after-update systems (tweens) -> LateUpdate -> deferred destroys -> pending
//   scene loads and unloads -> render -> the preferences written when they changed.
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
        // A folder searched before the asset folder, so that a file there wins (--assets).
        std::string assetOverlay;
    };

    // Resets every process-wide engine service and starts with no scene loaded.
    static void Boot(Backend& backend, const Options& options = {});
    // Destroys every scene and object (with their OnDisable/OnDestroy) and saves the preferences.
    static void Shutdown();
    static bool isRunning();
    static Backend& backend();

    // One frame; at its end the preferences are written when anything in them changed.
    static void Frame(float unscaledDeltaSeconds);

    // Runs at Shutdown after every scene and object is gone, in order of registration, before the
    // boot services are freed; Boot forgets these too.
    static void AtShutdown(std::function<void()> hook);

    enum class Phase { Input, FixedStep, AfterUpdate, Render };
    // Systems (physics, tweens, input) hook into the frame; Boot forgets all of them.
    static int AddSystem(Phase phase, std::function<void()> system);
    static void RemoveSystem(int id);
};

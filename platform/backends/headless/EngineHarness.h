#pragma once
// Boots the engine on the headless backend and steps it: the harness of tests and simulations.
//
//   EngineHarness h;                      // boots, with a fresh data folder
//   SceneManager::RegisterScene("Main", build);
//   h.LoadScene("Main");                  // loaded and awake when this returns
//   h.Step(3, 0.1f);                      // three frames of 0.1 s
//   h.RunUntil([&] { return done; }, 600);
#include <functional>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

class EngineHarness {
public:
    struct LogLine {
        std::string message;
        LogType type;
    };

    // Boots with a new temporary data folder (removed again by the destructor) unless one is given.
    explicit EngineHarness(Engine::Options options = {});
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    HeadlessBackend& backend() { return backend_; }
    const std::string& dataDir() const { return dataDir_; }

    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until `done` answers true (checked before every frame); false if `maxFrames` ran out.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);
    // Asks for a load and runs the frame that performs it.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single,
                   float dt = 1.0f / 60.0f);

    // Log lines since boot (or the last ClearLog).
    const std::vector<LogLine>& log() const { return log_; }
    bool Logged(const std::string& fragment) const;
    int CountLogged(const std::string& fragment) const;
    void ClearLog() { log_.clear(); }

    // Shuts the engine down (saving preferences) and boots it again on the same data folder.
    void Restart();

private:
    void Boot();
    void ListenToLog();

    Engine::Options options_;
    HeadlessBackend backend_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::vector<LogLine> log_;
    // Kept to take it off the log event again: the event outlives the harness.
    Callback<const std::string&, const std::string&, LogType> logListener_;
};

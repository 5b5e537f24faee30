/*
 * Boots the engine on a headless backend, steps it frame by frame and records its log. The
 * constructor completes options_, and Boot reuses them, so Restart comes up with the same data
 * folder and seed.
 */
#include "platform/backends/headless/EngineHarness.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>

#include "platform/core/Application.h"

namespace {

std::string MakeTempDir() {
    static std::atomic<int> counter{0};
    const auto base =
        std::filesystem::temp_directory_path() /
        ("stickfolk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can be reused, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
}

}  // namespace

EngineHarness::EngineHarness(Engine::Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        options_.dataDir = dataDir_;
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    if (!options_.seed) options_.seed = 12345u;
    Boot();
}

EngineHarness::~EngineHarness() {
    // Shutdown comes before the folder is deleted, because it saves preferences.
    Engine::Shutdown();
    Application::logMessageReceived.RemoveListener(logListener_);
    if (ownsDataDir_) {
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void EngineHarness::Boot() {
    Engine::Boot(backend_, options_);
    ListenToLog();
}

void EngineHarness::ListenToLog() {
    // Restart comes through here again; a listener left in place would record each line twice.
    Application::logMessageReceived.RemoveListener(logListener_);
    logListener_ = [this](const std::string& message, const std::string&, LogType type) {
        log_.push_back({message, type});
    };
    Application::logMessageReceived.AddListener(logListener_);
}

// log_ is not cleared, so earlier lines still count.
void EngineHarness::Restart() {
    Engine::Shutdown();
    Boot();
}

void EngineHarness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Engine::Frame(dt);
}

bool EngineHarness::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Engine::Frame(dt);
    }
    // Catches a condition met by the last frame.
    return done();
}

void EngineHarness::LoadScene(const std::string& name, LoadSceneMode mode, float dt) {
    SceneManager::LoadScene(name, mode);
    Engine::Frame(dt);
}

bool EngineHarness::Logged(const std::string& fragment) const {
    return CountLogged(fragment) > 0;
}

int EngineHarness::CountLogged(const std::string& fragment) const {
    int n = 0;
    // Counts matching lines, not occurrences within a line.
    for (const auto& line : log_)
        n += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

// The stickfolk executable: reads the command line, picks the backend, boots the engine, opens the
// first scene and runs the frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

// Stands in for the game's first scene until the start-up sequence exists.
void BuildPlaceholderMain(Scene) {
    GameObject* root = GameObject::Create("Main");
    root->SetTag("Untagged");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Stickfolk: steer a crowd of stickmen along the road."};
    bool headless = false;
    int frames = 600;
    float dt = 1.0f / 60.0f;
    std::optional<uint32_t> seed;
    std::string dataDir;
    bool dev = false;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Frames to run before exiting (headless)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt, "Seconds per frame when stepping headless")
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--seed", seed, "Seed of the game's random source");
    cli.add_option("--data-dir", dataDir,
                   "Folder for saved data (default: $XDG_DATA_HOME/stickfolk)");
    cli.add_flag("--dev", dev, "Development build: debug tools and checks on");
    CLI11_PARSE(cli, argc, argv);

    if (!headless) {
        Debug::Log("No window backend in this build yet; running headless.");
    }

    HeadlessBackend backend;
    Engine::Options options;
    options.seed = seed;
    options.dataDir = dataDir;
    if (dev) options.developmentBuild = true;
    Engine::Boot(backend, options);

    SceneManager::RegisterScene("Main", &BuildPlaceholderMain);
    SceneManager::LoadScene("Main");

    for (int i = 0; i < frames && !Application::quitRequested(); ++i)
        Engine::Frame(dt);

    const int code = Application::exitCode();
    Engine::Shutdown();
    return code;
}

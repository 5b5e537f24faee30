// The stickfolk executable: reads the command line, picks the backend, boots the engine, opens the
// first scene and runs the frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"

int main(int argc, char** argv) {
    CLI::App cli{"Stickfolk: steer a crowd of stickmen along the road."};
    bool headless = false;
    int frames = 600;
    float dt = 1.0f / 60.0f;
    std::optional<uint32_t> seed;
    std::string dataDir;
    bool dev = false;
    std::string inputScript;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Frames to run before exiting (headless)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt, "Seconds per frame when stepping headless")
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--seed", seed, "Seed of the game's random source");
    cli.add_option("--data-dir", dataDir,
                   "Folder for saved data (default: $XDG_DATA_HOME/stickfolk)");
    cli.add_flag("--dev", dev, "Development build: debug tools and checks on");
    cli.add_option("--input-script", inputScript,
                   "Play timed input from a JSON file (format: platform/InputScript.h)");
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
    // A bad script is logged and plays nothing; the run goes on without it.
    if (!inputScript.empty()) InputScript::Play(inputScript);

    // The play scene opens first until the start-up sequence ("Main") exists.
    RegisterGameScenes();
    SceneManager::LoadScene(PlaySceneController::GAMEPLAY_SCENE);

    for (int i = 0; i < frames && !Application::quitRequested(); ++i)
        Engine::Frame(dt);

    const int code = Application::exitCode();
    Engine::Shutdown();
    return code;
}

// The stickfolk executable: reads the command line, picks the backend, boots the engine, opens the
// first scene and runs the frames.
//
// The window backend is the default. Without a display (no DISPLAY or WAYLAND_DISPLAY) it draws
// through SDL's offscreen driver, so screenshots and traces still work; when no window or GL
// context can be had at all, it says so and runs headless.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/FrameTrace.h"
#include "app/SafeAreaOption.h"
#include "app/StressCrowd.h"
#include "game/devtools/DeveloperPanel.h"
#include "game/editor/LevelEditorArt.h"
#include "game/session/GameScenes.h"
#include "game/startup/MainController.h"
#include "platform/automation/InputScript.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "platform/sdk/AdsSdkSettings.h"
#include "platform/sdk/AnalyticsSdkSettings.h"
#include "utils/ErrorLogger.h"

namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

double MillisecondsBetween(std::chrono::steady_clock::time_point a,
                           std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

// Returns 2 for option values refused here, 3 for a screenshot without a window, 4 for a
// screenshot that could not be saved, and otherwise the application's own exit code. A command
// line that CLI11 rejects ends with that library's code.
int main(int argc, char** argv) {
    CLI::App cli{"Stickfolk: steer a crowd of stickmen along the road."};
    bool headless = false;
    // Optional, so that "not given" stays apart from a given value: --frames 0 runs no frame at
    // all, while leaving it out picks the backend's default. Likewise dt, when given, switches a
    // window from real time to fixed steps.
    std::optional<int> frames;
    std::optional<float> dt;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string assetDir;
    bool dev = false;
    std::string inputScript;
    std::string windowSize;
    std::string safeArea;
    std::string screenshot;
    int screenshotFrame = 60;
    std::string tracePath;
    int stickmen = 0;
    bool noVsync = false;
    std::string remoteConfig;
    std::string adsSdk;
    bool offline = false;
    std::optional<int> editorStage;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames,
                   "Frames to run before exiting (headless default 600; a window runs until "
                   "closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt,
                   "Seconds per frame: headless always steps by it (default 1/60); a window "
                   "steps by it when given, else by the real time")
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--seed", seed, "Seed of the game's random source");
    cli.add_option("--data-dir", dataDir,
                   "Folder for saved data (default: $XDG_DATA_HOME/stickfolk)");
    cli.add_option("--assets", assetDir,
                   "Folder of data assets holding LevelData and LevelThemeData (default: the "
                   "game's own)");
    cli.add_flag("--dev", dev, "Development build: debug tools and checks on");
    cli.add_option("--input-script", inputScript,
                   "Play timed input from a JSON file (format: platform/automation/InputScript.h)");
    cli.add_option("--window", windowSize,
                   "Window size in pixels, WxH (default 720x1280, a phone held upright; 1280x800 "
                   "with --editor, a desk's screen with room for the editor's panel)");
    cli.add_option("--safe-area", safeArea,
                   "Insets of a notch and system bars, L,T,R,B in pixels of the drawable: the "
                   "safe area the game is told is the screen inside them (default: none)");
    cli.add_option("--screenshot", screenshot, "Write a PNG of one frame to FILE and exit");
    cli.add_option("--screenshot-frame", screenshotFrame, "The frame --screenshot takes")
        ->check(CLI::PositiveNumber);
    cli.add_option("--trace", tracePath,
                   "Write one JSON line per frame: crowd, scene stack, draw calls, timings");
    cli.add_option("--stickmen", stickmen,
                   "Stand N extra stickmen ahead of the crowd (renderer measurements)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    cli.add_option("--remote-config", remoteConfig,
                   "Serve the remote configuration (and time the analytics services) from a JSON "
                   "file (default: remote_config.json in the data folder, if there; format in the "
                   "README)");
    cli.add_option("--ads-sdk", adsSdk,
                   "Answer as the ad SDK's stand-in says in a JSON file (default: ads_sdk.json in "
                   "the data folder, if there; format in the README)");
    cli.add_flag("--offline", offline,
                 "Start with the network gone (development builds switch it with N)");
    cli.add_option("--editor", editorStage,
                   "Open the level editor on stage N instead of the start-up (development builds, "
                   "with --dev)")
        ->check(CLI::NonNegativeNumber);
    // The macro returns from main on a parse error and also after --help, so nothing below runs
    // then.
    CLI11_PARSE(cli, argc, argv);
    if (editorStage && !dev) {
        std::fprintf(stderr, "--editor: the level editor is a development tool; add --dev\n");
        return 2;
    }

    // Chosen after parsing because the default depends on whether --editor was given.
    if (windowSize.empty()) windowSize = editorStage ? "1280x800" : "720x1280";
    SdlBackend::Options windowOptions;
    // Both numbers must be read before the sizes are compared: "720" alone gives one conversion
    // and is refused.
    if (std::sscanf(windowSize.c_str(), "%dx%d", &windowOptions.width, &windowOptions.height) !=
            2 ||
        windowOptions.width < 64 || windowOptions.height < 64 || windowOptions.width > 8192 ||
        windowOptions.height > 8192) {
        std::fprintf(stderr, "--window: expected WxH between 64 and 8192, got %s\n",
                     windowSize.c_str());
        return 2;
    }
    // A screenshot run does not wait for the display either. The frame loop's own pacing tests
    // this same flag, so turning it off here lets frames run as fast as they can.
    windowOptions.vsync = !noVsync && screenshot.empty();
    // Stays empty without the option. The window takes the insets through its options and the
    // headless backend takes this optional, so either one can report the safe area.
    std::optional<ScreenInsets> insets;
    if (!safeArea.empty()) {
        insets = ParseSafeArea(safeArea);
        if (!insets) {
            std::fprintf(stderr,
                         "--safe-area: expected L,T,R,B, four whole numbers of pixels from 0 to "
                         "%d, got %s\n",
                         kMaxSafeAreaInset, safeArea.c_str());
            return 2;
        }
        // Headless, the screen is the engine's phone of 1080 x 1920.
        const int width = headless ? 1080 : windowOptions.width;
        const int height = headless ? 1920 : windowOptions.height;
        // The sums must be strictly smaller than the screen: on 720x1280, "0,120,0,60" takes 180
        // of the height and passes, while "0,700,0,580" takes all 1280 and is refused.
        if (!SafeAreaFits(*insets, width, height)) {
            std::fprintf(stderr, "--safe-area: %s leaves nothing of a %dx%d screen\n",
                         safeArea.c_str(), width, height);
            return 2;
        }
        windowOptions.safeAreaInsets = *insets;
    }

    SdlBackend window;
    if (!headless) {
        // A driver the user named in SDL_VIDEODRIVER is respected. The variable has to be set
        // before the window opens, because SDL reads it when its video part starts.
        if (!HasDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            Debug::Log("No display; drawing offscreen");
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        if (!window.Open(windowOptions)) {
            Debug::Log("No window could be opened; running headless.");
            // From here on this flag, not the command line, decides the backend, the time step,
            // the frame limit and the source of the trace figures.
            headless = true;
        }
    }
    // Tested after the attempt to open a window, so it covers both --headless and the fallback to
    // it.
    if (headless && !screenshot.empty()) {
        Debug::LogError("--screenshot needs a window; none is open");
        return 3;
    }

    HeadlessBackend headlessBackend;
    headlessBackend.safeAreaInsets = insets;
    // The cast gives both arms a common type, since neither backend class converts to the other.
    // Both objects live until main returns, so the reference outlasts the engine.
    Backend& backend = headless ? static_cast<Backend&>(headlessBackend) : window;
    Engine::Options options;
    options.seed = seed;
    options.dataDir = dataDir;
    options.assetOverlay = assetDir;
    // The flag can only turn this on; without it the default in Engine::Options stands.
    if (dev) options.developmentBuild = true;
    Engine::Boot(backend, options);
    if (offline) Application::SetNetworkOffline(true);
    if (!headless) window.AttachDevices();
    // F1 shows the developer window over the game (development builds).
    DeveloperPanel::Install();
    // Errors and exceptions go to the day's log file in the data folder; a development build
    // also shows them as toasts.
    Kestrelway::Utils::ErrorLogger::Initialize();
    // A bad script is logged and plays nothing; the run goes on without it.
    if (!inputScript.empty()) InputScript::Play(inputScript);

    FrameTrace trace;
    // The result is not needed here: the loop asks isOpen on each frame, so a failed open costs
    // the trace and not the run.
    if (!tracePath.empty()) trace.Open(tracePath);

    // Both files are named before the first scene is asked for, as that scene starts the services.
    if (!remoteConfig.empty()) AnalyticsSdkSettings::UseFile(remoteConfig);
    if (!adsSdk.empty()) AdsSdkSettings::UseFile(adsSdk);

    // The start-up scene opens first; it starts the services and opens the play scene. The
    // editor, asked for, opens in its place on the services' objects.
    RegisterGameScenes();
    if (editorStage) {
        LevelEditorArt::OpenAtStart(*editorStage);
    } else {
        SceneManager::LoadScene(MainController::MAIN_SCENE_NAME);
    }

    // An explicit --frames wins; otherwise headless stops after 600 frames, which is 10 seconds of
    // game time at the default step, and -1 lets a window run until a quit is requested.
    const int frameLimit = frames ? *frames : headless ? 600 : -1;
    const float headlessDt = dt.value_or(1.0f / 60.0f);
    // True from the start when no extra stickmen are asked for, so Place is not called.
    bool stickmenPlaced = stickmen == 0;
    auto last = std::chrono::steady_clock::now();
    int code = 0;
    // A quit is noticed between frames: the frame that asks for it is still presented and traced.
    for (int i = 0; (frameLimit < 0 || i < frameLimit) && !Application::quitRequested(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        float step = headlessDt;
        if (!headless && !dt) {
            // Real time, capped so that a stall (a dragged window) does not jump the game.
            step = std::clamp(static_cast<float>(MillisecondsBetween(last, start) / 1000.0),
                              0.0001f, 0.1f);
        }
        last = start;
        Engine::Frame(step);
        // Tried after each frame until it succeeds, since the play scene and its crowd come some
        // frames after the start-up scene.
        if (!stickmenPlaced) stickmenPlaced = StressCrowd::Place(stickmen);

        // The loop counts from 0 and the option from 1: frame 60 is taken when i is 59.
        const bool shoot = !screenshot.empty() && i + 1 == screenshotFrame;
        if (shoot) {
            // Saved ahead of Present, because a GL back buffer has no defined content once it is
            // swapped. A failure is kept in the exit code, and the frame still finishes.
            if (!window.SaveScreenshot(screenshot)) code = 4;
        }
        if (!headless) window.Present();

        if (trace.isOpen()) {
            FrameFigures f;
            if (!headless) {
                const RendererStats& s = window.renderStats();
                f.drawCalls = s.drawCalls;
                f.instances = s.instances;
                f.batches = s.batches;
                f.triangles = s.triangles;
                f.prepareMs = s.prepareMs;
                f.interfaceMs = s.interfacePrepareMs;
            } else {
                // Headless draws nothing, so the batch count serves as the draw calls too, and
                // triangles and both preparation times keep their zeros.
                const RenderStats& s = RenderWorld::lastFrame();
                f.drawCalls = s.batches;
                f.instances = s.instances;
                f.batches = s.batches;
            }
            // Taken after Present and ahead of the pacing sleep, so it includes a wait for the
            // display but not the sleep below or the writing of the trace line.
            f.frameMs = MillisecondsBetween(start, std::chrono::steady_clock::now());
            trace.Write(f);
        }
        // Leaves after the trace is written, so the frame in the picture has its line as well.
        if (shoot) break;
        // Without vsync (a virtual display) a window keeps to the target frame rate itself.
        if (!headless && !dt && windowOptions.vsync && Application::targetFrameRate() > 0) {
            // At a target of 60 the period is 16.7 ms: a frame that took 5 ms sleeps for 11.7.
            // With less than a millisecond left it does not sleep, as sleep_for may overrun by
            // about as much. A run with --dt skips this pacing.
            const double period = 1000.0 / Application::targetFrameRate();
            const double spent = MillisecondsBetween(start, std::chrono::steady_clock::now());
            if (spent < period - 1.0)
                std::this_thread::sleep_for(
                    std::chrono::duration<double, std::milli>(period - spent));
        }
    }

    // A failed screenshot takes precedence over the application's code, which is read while the
    // engine is still up.
    if (code == 0) code = Application::exitCode();
    // The engine goes down first because it was booted on the backend, which for a window run is
    // the object closed next.
    Engine::Shutdown();
    window.Close();
    return code;
}

// ad-card: the ad SDK stand-in's test cards in a window over the play scene, to look at them and
// shoot them. It initialises the stand-in, shows one ad (or the banner, or the mediation debugger)
// as soon as it is ready, and runs frames until the screenshot or the window is closed.
//
//   xvfb-run -a -s "-screen 0 720x1280x24" build/release/tools/ad-card --show rewarded
//       --data-dir D --screenshot out.png --screenshot-frame 30 --dt 0.016667
#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <string>

#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/startup/ServiceObjects.h"
#include "platform/automation/InputScript.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AdsSdkSettings.h"
#include "platform/ui/EventSystem.h"
#include "services/ads/AdsManager.h"

// Returns 0 when the run ends normally, 2 for a value it does not know, 3 when the window does not
// open and 4 when the screenshot cannot be saved. Errors in the options themselves, and --help,
// leave through CLI11 with its own code.
int main(int argc, char** argv) {
    CLI::App cli{"Shows the ad SDK stand-in's test cards in a window."};
    std::string show = "interstitial";
    std::string adUnit = "0123456789abcdef";
    std::string dataDir;
    std::string adsSdk;
    std::string inputScript;
    std::string screenshot;
    std::string windowSize = "720x1280";
    std::string position = "bottom_center";
    int screenshotFrame = 60;
    bool bare = false;
    int frames = -1;
    float dt = 1.0f / 60.0f;
    cli.add_option("--show", show,
                   "interstitial, rewarded, app_open, banner or debugger (default interstitial)");
    cli.add_option("--ad-unit", adUnit, "The ad unit to load and show");
    cli.add_option("--position", position, "The banner's position (default bottom_center)");
    cli.add_option("--data-dir", dataDir, "Folder for saved data and ads.jsonl");
    cli.add_option("--ads-sdk", adsSdk, "The stand-in's settings (format: AdsSdkSettings.h)");
    cli.add_option("--input-script", inputScript, "Play timed input from a JSON file");
    cli.add_option("--screenshot", screenshot, "Write a PNG of one frame to FILE and exit");
    cli.add_option("--screenshot-frame", screenshotFrame, "The frame --screenshot takes");
    cli.add_option("--frames", frames, "Frames to run (default: until closed)");
    cli.add_option("--dt", dt, "Seconds per frame");
    cli.add_option("--window", windowSize, "Window size in pixels, WxH");
    cli.add_flag("--bare", bare, "Show the cards over an empty scene instead of the play scene");
    CLI11_PARSE(cli, argc, argv);

    // The debugger is missing here because it is no kind of ad; the check below lets it through by
    // name, and the frame loop handles it apart.
    const std::map<std::string, AdsSdkKind> kinds = {{"interstitial", AdsSdkKind::Interstitial},
                                                     {"rewarded", AdsSdkKind::Rewarded},
                                                     {"app_open", AdsSdkKind::AppOpen},
                                                     {"banner", AdsSdkKind::Banner}};
    AdsSdkBannerPosition bannerAt = AdsSdkBannerPosition::BottomCenter;
    bool positionKnown = false;
    // Finds the position by comparing the name of each enum value. This counts from 0 to Centered,
    // so a value added after Centered would not be found.
    for (int p = 0; p <= static_cast<int>(AdsSdkBannerPosition::Centered); ++p) {
        const auto candidate = static_cast<AdsSdkBannerPosition>(p);
        if (position == AdsSdk::PositionName(candidate)) {
            bannerAt = candidate;
            positionKnown = true;
        }
    }
    // Checked before a window opens or the engine boots, so there is nothing to undo on return. It
    // also makes sure that show is a key of the map when the loop looks it up.
    if ((show != "debugger" && kinds.count(show) == 0) || !positionKnown) {
        std::fprintf(stderr, "--show or --position: unknown value\n");
        return 2;
    }

    SdlBackend::Options windowOptions;
    // The result is the number of values read: "720" alone gives 1 and is refused.
    if (std::sscanf(windowSize.c_str(), "%dx%d", &windowOptions.width, &windowOptions.height) !=
        2) {
        std::fprintf(stderr, "--window: expected WxH\n");
        return 2;
    }
    // Only a run without a screenshot or a frame limit waits for the display; a bounded one goes
    // through its frames as fast as it can.
    windowOptions.vsync = screenshot.empty() && frames < 0;
    windowOptions.audio = false;
    SdlBackend window;
    if (!window.Open(windowOptions)) return 3;
    Engine::Options options;
    options.dataDir = dataDir;
    Engine::Boot(window, options);
    window.AttachDevices();
    if (!inputScript.empty()) InputScript::Play(inputScript);
    if (!adsSdk.empty()) AdsSdkSettings::UseFile(adsSdk);

    if (bare) {
        // Taps reach the cards' buttons through an event system, as in any of the game's scenes.
        SceneManager::RegisterScene(
            "Bare", [](Scene) { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); });
        SceneManager::LoadScene("Bare");
    } else {
        // The scenes are registered and the services made and initialised before the load, so the
        // play scene starts with them in place.
        RegisterGameScenes();
        ServiceObjects::Make();
        AdsManager::Instance()->Initialize();
        SceneManager::LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    }

    AdsSdk::SetSdkKey("ad-card-key");
    AdsSdk::InitializeSdk();
    // These two let each request go out once, although the loop comes by on every frame.
    bool asked = false;
    bool shown = false;
    int code = 0;
    // A negative number of frames sets no limit, and the run then lasts until quitting is
    // requested or the screenshot is taken.
    for (int i = 0; (frames < 0 || i < frames) && !Application::quitRequested(); ++i) {
        Engine::Frame(dt);
        if (show == "debugger") {
            // Something for it to list: an interstitial and a banner.
            if (i == 0) {
                AdsSdk::Load(AdsSdkKind::Interstitial, adUnit);
                AdsSdk::CreateBanner(adUnit, bannerAt);
            }
            // One turn after the requests, so an engine frame has run between asking for the ads
            // and listing them.
            if (i == 1) AdsSdk::ShowMediationDebugger();
        } else if (show == "banner") {
            // A banner is created, coloured and shown in one go, with no wait for it to be ready,
            // unlike the full-screen kinds below.
            if (!asked) {
                AdsSdk::CreateBanner(adUnit, bannerAt);
                AdsSdk::SetBannerBackgroundColor(adUnit, Color::black());
                AdsSdk::ShowBanner(adUnit);
                asked = true;
            }
        } else {
            // Cannot throw: any value outside the map was refused at the start, and the debugger
            // and the banner have branches of their own.
            const AdsSdkKind kind = kinds.at(show);
            if (!asked) {
                AdsSdk::Load(kind, adUnit);
                asked = true;
            } else if (!shown && AdsSdk::IsReady(kind, adUnit)) {
                // Loading was asked for on an earlier turn and readiness is polled on each one
                // since. After this the ad is not shown again, so closing the card leaves the
                // scene in view.
                AdsSdk::Show(kind, adUnit);
                shown = true;
            }
        }
        // Frames are numbered from 1: with the default of 60 the picture is taken at i = 59, after
        // 60 engine frames. A number beyond --frames is not reached, and the run ends without a
        // picture.
        const bool shoot = !screenshot.empty() && i + 1 == screenshotFrame;
        // Saved before Present, since a back buffer need not keep its picture once it has been
        // swapped. A failure only sets the exit code, and the shutdown below still runs.
        if (shoot && !window.SaveScreenshot(screenshot)) code = 4;
        window.Present();
        if (shoot) break;
    }
    // The reverse of the start: the engine was booted on the window, so it ends while the window
    // is still open.
    Engine::Shutdown();
    window.Close();
    return code;
}

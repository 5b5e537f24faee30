// The interface's part of a frame on the main menu: every canvas laid out and turned into one
// vertex list, as the window backend prepares it, with the game's real font.
//
//   cmake --build build/release --target menu_interface_bench
//   ./build/release/bench/menu_interface_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// The play scene is opened on a 1080 x 2340 screen with a saved player on stage 5 (the whole menu:
// title, coins, map, settings, colour wheel, both upgrades, the hint) and left to settle. Each
// iteration steps one engine frame untimed (the tweens move: the hand, the marker, the arrows)
// and times InterfacePreparer::Prepare alone.
//
// Counters: vertices (the interface's vertex count), texts and images (graphics drawn).
// Target, Release, one thread: at most 0.3 ms an iteration.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/backends/sdl/FontAtlas.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/render/FrameDescription.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfacePreparer.h"
#include "platform/ui/Text.h"

namespace {

void BM_MainMenuInterfacePrepare(benchmark::State& state) {
    EngineHarness h;
    SaveManager::ResetToDefaults();
    RegisterGameScenes();
    Screen::SetSize(1080, 2340);
    PlayerPrefs::SetString(
        "PlayerProgress",
        R"({"SaveName":"PlayerProgress","UnlockedLevel":5,"TimePlayedPerLevel":1})");
    PlayerPrefs::SetString("PlayerInventory", R"({"SaveName":"PlayerInventory","Coin":1250})");
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    h.Step(60);

    FontAtlas font;
    if (!font.Load(FontAtlas::kDefaultFontPath)) {
        state.SkipWithError("no font");
        return;
    }
    FrameDescription frame;
    InterfacePreparer ui;
    for (auto _ : state) {
        h.Step(1);
        frame.Clear();
        const auto start = std::chrono::steady_clock::now();
        ui.Prepare(frame, &font);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frame.quads.data());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    GameObject* root = GameObject::Find("PlaySceneController");
    int texts = 0, images = 0;
    if (root != nullptr) {
        for (const Text* t : root->GetComponentsInChildren<Text>())
            texts += t->enabled() ? 1 : 0;
        for (const Image* i : root->GetComponentsInChildren<Image>())
            images += i->enabled() ? 1 : 0;
    }
    state.counters["vertices"] = static_cast<double>(frame.interfaceVertexCount());
    state.counters["texts"] = texts;
    state.counters["images"] = images;
}
BENCHMARK(BM_MainMenuInterfacePrepare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

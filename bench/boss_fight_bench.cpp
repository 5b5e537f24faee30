// One frame of the boss fight in the real play scene: the boss fixture's stage 4 (a short road,
// a +30 gate, the boss segment with a 10 s fight) played headless with N stickmen bought, the
// board picked, and the fight's frames timed.
//
//   cmake --build build/release --target boss_fight_bench
//   ./build/release/bench/boss_fight_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Each timed iteration is one Engine::Frame of 0.02 s, exactly one physics step: the fight's
// step (at most 200 stickmen steered, the attack and spark timers), the crowd's physics against
// the boss's body and its swinging weapon, the boss's animator and pose, the sparks from the
// pool, tweens and the health bar. The first 0.5 s of the fight settle the crowd first; the
// timed frames stay inside the 10 s fight. Counters: stickmen standing when timing ends,
// steered per step (the 200 budget or the whole crowd), frame_ms.
// Target, Release, one thread: under 2 ms a frame at 1,000 stickmen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "game/crowd/SingleStickmanController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/level/LevelMaker.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kSettleFrames = 25;
constexpr int kTimedFrames = 300;  // 6 s of the 10 s fight

Engine::Options Options() {
    Engine::Options options;
    options.assetOverlay = std::string(STICKFOLK_SOURCE_DIR) + "/tests/fixtures/boss";
    options.seed = 7;
    return options;
}

void BM_BossFightFrame(benchmark::State& state) {
    const int bought = static_cast<int>(state.range(0));
    EngineHarness h(Options());
    RegisterGameScenes();
    PlayerPrefs::SetString(
        "PlayerProgress",
        R"({"SaveName":"PlayerProgress","UnlockedLevel":4,"TimePlayedPerLevel":1})");
    PlayerPrefs::SetString("PlayerUpgrades", R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":)" +
                                                 std::to_string(bought - 1) +
                                                 R"(,"IncomeUpgradeLevel":0,"CurrentColor":5})");
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    PlaySceneController* session = PlaySceneController::Instance();
    auto* boss =
        session != nullptr
            ? dynamic_cast<EndLevelBoss*>(session->GetLevelMakerController()->endLevelController())
            : nullptr;
    if (boss == nullptr) {
        state.SkipWithError("no boss segment in the fixture's stage 4");
        return;
    }
    h.Step(30, kFrame);
    Input::InjectPointerDown(0, {540.0f, 700.0f});
    h.Step(2, kFrame);
    Input::InjectPointerUp(0);
    if (!h.RunUntil([&] { return boss->isEndLevelStarted(); }, 1200, kFrame)) {
        state.SkipWithError("the crowd never reached the boss");
        return;
    }
    DOTween::Kill(boss->_stickmanArrow->transform());
    boss->_stickmanArrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, 100.0f});
    boss->_tapToChooseButton->Click();
    if (!h.RunUntil([&] { return boss->isFighting(); }, 600, kFrame)) {
        state.SkipWithError("the fight never started");
        return;
    }
    h.Step(kSettleFrames, kStep);

    const int crowd = static_cast<int>(boss->_stickmanControllers.size());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Engine::Frame(kStep);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    int standing = 0;
    for (const auto& s : boss->_stickmanControllers)
        standing += s && s->gameObject()->activeInHierarchy() ? 1 : 0;
    state.counters["stickmen"] = static_cast<double>(standing);
    state.counters["steered_per_step"] =
        static_cast<double>(std::min(crowd, EndLevelBoss::STEER_BUDGET));
    state.counters["fighting"] = boss->isFighting() ? 1.0 : 0.0;
}

BENCHMARK(BM_BossFightFrame)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

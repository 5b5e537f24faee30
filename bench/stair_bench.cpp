// The end of a level on the x10 stair: a crowd of N reaches it, lines up into the pyramid and
// climbs, one frame of the game (1/60 s) at a time, in the real play scene.
//
//   cmake --build build/release --target stair_bench
//   ./build/release/bench/stair_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Each iteration opens the play scene on a short road into the x10 stair (a stage of its own,
// written to a temporary asset folder), grows the crowd to N, lets it touch the stair and then
// times every frame from that touch until the pyramid has left its last row on the stair (the
// line-up, the cameras' hand-over and the whole climb). The benchmark's time is the mean frame
// in milliseconds; max_ms is the slowest frame (the first one holds the touch, when all N
// stickmen leave the crowd for the carrier), arrival_ms that touch alone, frames how many were
// timed.
// Target, Release, one thread: BM_StairClimb/2000 at most 2 ms a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/EndLevelStair.h"
#include "game/level/LevelMaker.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/physics/SphereCollider.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 2000;

// Stage 1: a straight road of 30 into the x10 stair, nothing on it.
fs::path WriteStage() {
    const fs::path dir =
        fs::temp_directory_path() / ("stickfolk-stairbench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "LevelData");
    std::ofstream(dir / "LevelData" / "StageData_Lv_1.json")
        << R"({"stageObjectsDataList": [], "_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": 30}],)"
        << R"("EndSegment": {"Segment": "EndSegments/StairX10", "BossSurviveTime": 0.0, "BossTimeBetweenAttack": 0.0}})";
    return dir;
}

void BM_StairClimb(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const fs::path assets = WriteStage();
    double frames = 0.0, slowest = 0.0, arrival = 0.0;
    for (auto _ : state) {
        Engine::Options options;
        options.assetOverlay = assets.string();
        options.seed = 7;
        EngineHarness h(options);
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
        PlayerPrefs::SetString(
            "PlayerProgress",
            R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})");
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        h.Step(2, kFrame);
        PlaySceneController* session = PlaySceneController::Instance();
        CharacterController* crowd = session->GetCharacterController();
        auto* visual = static_cast<StickmanGroupVisual*>(
            crowd->GetStickmanGroup()->GetComponent<AbstractStickmanGroupVisual>());
        crowd->UpdateStickmanNumber(n - crowd->GetNumberOfStickman(), true);
        h.RunUntil([visual] { return !visual->isSpawnningStickmans; }, 1000, kFrame);
        auto* stair =
            dynamic_cast<EndLevelStair*>(session->GetLevelMakerController()->endLevelController());
        if (stair == nullptr || visual->GetVisibleStickmanCount() != n) {
            state.SkipWithError("no stair, or the crowd did not grow");
            return;
        }

        // The touch comes in a frame of its own in play: it is counted into the first one.
        const Clock::time_point start = Clock::now();
        stair->OnTriggerEnter(crowd->GetComponent<SphereCollider>());
        arrival = std::max(arrival,
                           std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        int timed = 0;
        double worst = 0.0;
        while (stair->rowsLeft() == 0 && timed < kMaxFrames) {
            const Clock::time_point before = timed == 0 ? start : Clock::now();
            Engine::Frame(kFrame);
            worst = std::max(
                worst, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            ++timed;
        }
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        if (stair->rowsLeft() == 0) {
            state.SkipWithError("the climb did not end");
            return;
        }
        state.SetIterationTime(total / timed);
        frames = timed;
        slowest = std::max(slowest, worst);
        SaveManager::ResetToDefaults();
    }
    state.counters["frames"] = frames;
    state.counters["max_ms"] = slowest;
    state.counters["arrival_ms"] = arrival;
    std::error_code ec;
    fs::remove_all(assets, ec);
}
BENCHMARK(BM_StairClimb)->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

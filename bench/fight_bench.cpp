// A fight between the player's crowd and an enemy group, frame by frame.
//
//   cmake --build build/release --target fight_bench
//   ./build/release/bench/fight_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// The real player crowd (CharacterController with the physics StickmanGroupVisual) of N runs at a
// melee enemy group of N built from its template and record the way the level builder builds it,
// under the play scene's layer rules. The ground is wider than the game's road: a formation of
// 1,000 is some 36 units across, and every stickman must stand to fight. Each frame is one
// Engine::Frame of 0.02 s (one physics step). Timed: every frame from the first contact (the first
// member lost on either side) to the end of the fight (one side wiped out), in the thread's CPU
// time (the machine is shared; a wall clock would time the neighbours too). The benchmark's time
// is the mean of those frames.
//
// Counters: frames (of the fight), crowd_left and enemy_left (members at the end), worst_ms (the
// slowest frame of the fight), and the mean frame split by phase: fixed_ms (every FixedUpdate:
// the charge), physics_ms (the physics step with its contact callbacks: the one-for-one kills),
// update_ms (every Update: animators, arrows), after_ms (routines, tweens, particles, pools,
// destroys, render); candidates, contacts and trigger_pairs (the physics world's pairs per step),
// substeps and reused_pct (the share of steps that found their pairs among an earlier step's: a
// stickman leaving the world, as every death does, makes the next step look them up anew).
// For a count of the work that the machine's load does not blur:
//   valgrind --tool=callgrind --toggle-collect='*FightFrame*' ./build/release/bench/fight_bench
// Target, Release, one thread: at most 2 ms a frame at 1,000 against 1,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "bench/BenchCrowd.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/EnemyController.h"
#include "game/level/StageObjectLimits.h"
#include "game/session/GameConstants.h"
#include "game/session/GameScenes.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRoadLength = 2000.0f;
constexpr float kGroundWidth = 80.0f;
// Where the enemy stands: the crowd sees it after some 15 units of running.
constexpr float kEnemyZ = 40.0f;
constexpr int kMaxFrames = 6000;  // 2 minutes of game time

// The thread's own CPU time: what a frame costs, whatever else the machine runs meanwhile.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
    }
};
using State = AbstractStickmansBrain::BrainState;

// Time stamps taken by systems hooked into the frame's phases.
struct PhaseClock {
    Clock::time_point input, fixedEnd, physicsEnd, afterUpdate;
};

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// One frame of the fight, a function of its own so that a profiler can be told to look at the
// fight alone: valgrind --tool=callgrind --toggle-collect='*FightFrame*'.
[[gnu::noinline]] void FightFrame() {
    Engine::Frame(kStep);
}

std::string Record(float z, int count) {
    return R"({"Postion":{"x":0.0,"y":0.0,"z":)" + std::to_string(z) +
           R"(},"Rotation":{"x":0.0,"y":1.0,"z":0.0,"w":0.0},"NumberOfStickman":)" +
           std::to_string(count) + R"(,"NumberOfArrow":0,"TimePerAttack":0.0})";
}

void BM_Fight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double worst = 0.0, frames = 0.0, crowdLeft = 0.0, enemyLeft = 0.0;
    double fixed = 0.0, physics = 0.0, update = 0.0, after = 0.0;
    double candidates = 0.0, contacts = 0.0, triggers = 0.0, substeps = 0.0, reused = 0.0;
    for (auto _ : state) {
        EngineHarness h;
        // Hooks in frame order: the input phase comes before the fixed step, the first fixed-step
        // system runs after every FixedUpdate and before the physics world (made just after it),
        // the second after the physics step.
        PhaseClock clock;
        Engine::AddSystem(Engine::Phase::Input, [&clock] { clock.input = Clock::now(); });
        Engine::AddSystem(Engine::Phase::FixedStep, [&clock] { clock.fixedEnd = Clock::now(); });
        detail::PhysicsWorld::Get();
        Engine::AddSystem(Engine::Phase::FixedStep, [&clock] { clock.physicsEnd = Clock::now(); });
        Engine::AddSystem(Engine::Phase::AfterUpdate,
                          [&clock] { clock.afterUpdate = Clock::now(); });
        CrowdTemplates::RegisterCrowdTemplates();
        RegisterStageObjectTemplates();
        CharacterController* crowd = BenchCrowd::BuildOnRoad(kRoadLength, kGroundWidth);
        SetPlaySceneLayerRules();
        h.Step(2, kStep);
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
        auto* visual = static_cast<StickmanGroupVisual*>(
            crowd->GetStickmanGroup()->GetComponent<AbstractStickmanGroupVisual>());
        h.RunUntil([visual] { return !visual->isSpawnningStickmans; }, 1000, kStep);

        GameObject* original = Resources::Load("LevelObjects/MeleeEnemy");
        auto* enemy = Object::Instantiate(original)->GetComponent<EnemyController>();
        // A stage's record holds a group to what fits on the road; the benchmark's wide ground
        // takes the whole thousand, given before the group sets itself up.
        enemy->ImportData(Record(kEnemyZ, std::min(count, StageObjectLimits::kMaxEnemyStickmen)));
        enemy->_numberOfStickman = count;
        h.Step(50, kStep);  // both stand and settle
        crowd->StartGroupMoving();
        if (!h.RunUntil(
                [&] {
                    return crowd->GetNumberOfStickman() < count ||
                           enemy->GetNumberOfStickman() < count;
                },
                kMaxFrames, kStep)) {
            state.SkipWithError("the crowds never met");
            return;
        }

        double total = 0.0;
        int fightFrames = 0;
        while (crowd->GetBrainState() != State::Died && enemy->GetBrainState() != State::Died &&
               fightFrames < kMaxFrames) {
            const Clock::time_point start = Clock::now();
            FightFrame();
            const Clock::time_point end = Clock::now();
            const double ms = Ms(start, end);
            fixed += Ms(clock.input, clock.fixedEnd);
            physics += Ms(clock.fixedEnd, clock.physicsEnd);
            update += Ms(clock.physicsEnd, clock.afterUpdate);
            after += Ms(clock.afterUpdate, end);
            if (const detail::PhysicsWorld* world = detail::PhysicsWorld::Current()) {
                candidates += world->stats().candidates;
                contacts += world->stats().contacts;
                triggers += world->stats().triggerPairs;
                substeps += world->stats().substeps;
                reused += world->stats().pairsReused ? 1.0 : 0.0;
            }
            total += ms;
            worst = std::max(worst, ms);
            ++fightFrames;
        }
        if (fightFrames == kMaxFrames) {
            state.SkipWithError("the fight never ended");
            return;
        }
        state.SetIterationTime(total / fightFrames / 1000.0);
        frames += fightFrames;
        crowdLeft = crowd->GetNumberOfStickman();
        enemyLeft = enemy->GetNumberOfStickman();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / iterations;
    state.counters["fixed_ms"] = fixed / frames;
    state.counters["physics_ms"] = physics / frames;
    state.counters["update_ms"] = update / frames;
    state.counters["after_ms"] = after / frames;
    state.counters["candidates"] = candidates / frames;
    state.counters["contacts"] = contacts / frames;
    state.counters["trigger_pairs"] = triggers / frames;
    state.counters["substeps"] = substeps / frames;
    state.counters["reused_pct"] = 100.0 * reused / frames;
    state.counters["crowd_left"] = crowdLeft;
    state.counters["enemy_left"] = enemyLeft;
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_Fight)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// One frame of the player's running crowd: the real crowd (CharacterController, its movement
// controller and spline follower, the physics StickmanGroupVisual and the stickman template with
// its mesh animator) on a long straight road.
//
//   cmake --build build/release --target crowd_frame_bench
//   ./build/release/bench/crowd_frame_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// The crowd is grown to N stickmen, left to finish spawning, started running and given 2 s to
// settle; then each iteration is one Engine::Frame of 0.02 s, which is exactly one physics step
// of fixedDeltaTime 0.02: the crowd's FixedUpdate (the pull towards the centre), the physics
// step, every Update (animators, movement), routines, tweens, late updates and the render hook.
// The road is wider than the game's (a crowd of 5,000 is some 13 units across) so that no
// stickman falls off and the count stays N.
//
// Counters, per frame: stickmen alive at the end; fixed_ms (FixedUpdate of every component:
// the pull), physics_ms (the physics step alone), update_ms (every Update), after_ms (routines,
// tweens, pools, late updates, destroys, render), and physics_pct, the physics step's share of
// the frame. steps_per_frame shows that every timed frame ran one physics step; substeps,
// contacts and box_tests (broad-phase tests) are the physics world's own figures per step, and
// reused_pct the share of steps that found their pairs among an earlier step's.
// Targets, Release, one thread: at most 1 ms a frame at 1,000 and 5 ms at 5,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchCrowd.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/session/GameConstants.h"
#include "game/session/GameScenes.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/Spline.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRoadLength = 20000.0f;
constexpr float kRoadWidth = 80.0f;
constexpr int kSettleFrames = 100;  // 2 s of running before the timed frames

using Clock = std::chrono::steady_clock;

// Time stamps taken by systems hooked into the frame's phases.
struct PhaseClock {
    Clock::time_point input, fixedEnd, physicsEnd, afterUpdate;
};

void BM_CrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineHarness h;
    CrowdTemplates::RegisterCrowdTemplates();

    // Hooks in frame order: the input phase comes before the fixed step, the first fixed-step
    // system runs after every FixedUpdate and before the physics world (made just after it),
    // the second after the physics step.
    PhaseClock clock;
    Engine::AddSystem(Engine::Phase::Input, [&clock] { clock.input = Clock::now(); });
    Engine::AddSystem(Engine::Phase::FixedStep, [&clock] { clock.fixedEnd = Clock::now(); });
    detail::PhysicsWorld::Get();
    Engine::AddSystem(Engine::Phase::FixedStep, [&clock] { clock.physicsEnd = Clock::now(); });
    Engine::AddSystem(Engine::Phase::AfterUpdate, [&clock] { clock.afterUpdate = Clock::now(); });

    CharacterController* crowd = BenchCrowd::BuildOnRoad(kRoadLength, kRoadWidth);
    h.Step(2, kStep);  // starts: one stickman
    crowd->UpdateStickmanNumber(n - 1, true);
    auto* visual = static_cast<StickmanGroupVisual*>(
        crowd->GetStickmanGroup()->GetComponent<AbstractStickmanGroupVisual>());
    h.RunUntil([visual] { return !visual->isSpawnningStickmans; }, 1000, kStep);
    crowd->StartGroupMoving();
    h.Step(kSettleFrames, kStep);

    double fixed = 0.0, physics = 0.0, update = 0.0, after = 0.0, total = 0.0;
    double substeps = 0.0, contacts = 0.0, boxTests = 0.0, reused = 0.0;
    const detail::PhysicsWorld* world = detail::PhysicsWorld::Current();
    const uint64_t stepsBefore = Time::fixedStepCount();
    for (auto _ : state) {
        Engine::Frame(kStep);
        const Clock::time_point end = Clock::now();
        const auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        fixed += ms(clock.input, clock.fixedEnd);
        physics += ms(clock.fixedEnd, clock.physicsEnd);
        update += ms(clock.physicsEnd, clock.afterUpdate);
        after += ms(clock.afterUpdate, end);
        total += ms(clock.input, end);
        if (world != nullptr) {
            substeps += world->stats().substeps;
            contacts += world->stats().contacts;
            boxTests += static_cast<double>(world->stats().boxTests);
            reused += world->stats().pairsReused ? 1.0 : 0.0;
        }
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["stickmen"] = static_cast<double>(visual->GetVisibleStickmanCount());
    state.counters["steps_per_frame"] =
        static_cast<double>(Time::fixedStepCount() - stepsBefore) / frames;
    state.counters["fixed_ms"] = fixed / frames;
    state.counters["physics_ms"] = physics / frames;
    state.counters["update_ms"] = update / frames;
    state.counters["after_ms"] = after / frames;
    state.counters["physics_pct"] = total > 0.0 ? 100.0 * physics / total : 0.0;
    state.counters["substeps"] = substeps / frames;
    state.counters["contacts"] = contacts / frames;
    state.counters["box_tests"] = boxTests / frames;
    state.counters["reused_pct"] = 100.0 * reused / frames;
    if (visual->GetVisibleStickmanCount() != n || crowd->GetNumberOfStickman() != n)
        state.SkipWithError("the crowd lost stickmen during the run");
}
// Fixed iterations: the crowd is built once per repetition, and the timed frames are 20, 10 and
// 4 s of running.
BENCHMARK(BM_CrowdFrame)->Arg(100)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdFrame)->Arg(1000)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdFrame)->Arg(5000)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

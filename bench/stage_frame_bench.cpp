// One frame of a stage full of live stage objects, with the player's crowd running.
//
//   cmake --build build/release --target stage_frame_bench
//   ./build/release/bench/stage_frame_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// The stage holds 60 objects of every kind (gates, spinning, sliding and swinging obstacles,
// moving and openable bridges, jump pads, ranger pads with their boxes) built from their
// templates and records the way the level builder builds them, spread along the road ahead of a
// crowd of 300 that runs but does not reach them in the timed frames: every object runs its
// loops, its moving parts are in the physics world, but nothing is used up. Each iteration is one
// Engine::Frame of 0.02 s (one physics step). After the timed frames the objects are switched off
// and as many frames are timed again: objects_ms is the median frame with the objects minus the
// median frame without them, the cost of the objects themselves.
//
// Counters: objects (live stage objects), stickmen, frame_ms (median frame with the objects),
// bare_ms (median frame without them), objects_ms (their difference).
// Target, Release, one thread: objects_ms at most 0.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCrowd.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/IStageObject.h"
#include "game/level/LevelTemplates.h"
#include "game/session/GameConstants.h"
#include "game/session/GameScenes.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/Spline.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRoadLength = 2000.0f;
constexpr int kCrowd = 300;
constexpr int kObjects = 60;
constexpr float kFirstObjectZ = 300.0f;  // beyond the crowd's reach in the settled and timed runs
constexpr float kObjectSpacing = 12.0f;
constexpr int kSettleFrames = 100;
constexpr int kTimedFrames = 300;

using Clock = std::chrono::steady_clock;

// A record of each kind at z, as a stage asset holds it.
struct Kind {
    const char* ID;
    const char* format;  // printf format with one %g for z
};
constexpr std::array kKinds = {
    Kind{"MultiplierGate",
         R"({"Position":{"x":-2.5,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
         R"("GateMultiplierType":1,"Value":2.0,"GateSize":0.8})"},
    Kind{
        "SpinningObstacle",
        R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
        R"("Scale":{"x":1.0,"y":1.0,"z":1.0},"StartMoveTarget":{"x":0.0,"y":0.0,"z":0.0},)"
        R"("EndMoveTarget":{"x":0.0,"y":0.0,"z":0.0},"DelayTime":0.0,"MoveTime":0.0,)"
        R"("StopTime":0.0,"RotationSpeed":1.5,"TimeBetweenAction":0.0,"TimeWaitAfterAction":0.0})"},
    Kind{
        "SlidingObstacle",
        R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
        R"("Scale":{"x":1.0,"y":1.0,"z":1.0},"StartMoveTarget":{"x":-3.0,"y":0.0,"z":0.0},)"
        R"("EndMoveTarget":{"x":3.0,"y":0.0,"z":0.0},"DelayTime":0.0,"MoveTime":1.5,)"
        R"("StopTime":0.5,"RotationSpeed":0.0,"TimeBetweenAction":0.0,"TimeWaitAfterAction":0.0})"},
    Kind{
        "HammerObstacle",
        R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
        R"("Scale":{"x":1.0,"y":1.0,"z":1.0},"StartMoveTarget":{"x":0.0,"y":0.0,"z":0.0},)"
        R"("EndMoveTarget":{"x":0.0,"y":0.0,"z":0.0},"DelayTime":0.0,"MoveTime":0.0,)"
        R"("StopTime":0.0,"RotationSpeed":0.0,"TimeBetweenAction":0.5,"TimeWaitAfterAction":0.5})"},
    Kind{"MovingBridge",
         R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
         R"("NumberOfBridge":3,"BridgeSize":{"x":7.0,"y":3.0},"MoveDistance":4.0,)"
         R"("TimePerLoop":2.0,"TimeDelayBetweenBridge":0.5})"},
    Kind{"OpenableBridge",
         R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
         R"("ButtonLocalPostion":{"x":0.0,"y":0.0,"z":-4.0},"BridgeLength":10.0})"},
    Kind{"JumpPad",
         R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
         R"("NumberOfPads":4})"},
    Kind{"RangerPad",
         R"({"Postion":{"x":0.0,"y":0.0,"z":%g},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
         R"("BoxesDistance":10.0,"LeftBoxHP":5,"RightBoxHP":5})"},
};

std::string RecordAt(const Kind& kind, float z) {
    std::array<char, 1024> text{};
    std::snprintf(text.data(), text.size(), kind.format, static_cast<double>(z));
    return text.data();
}

// Builds the object the way the level builder does: its template cloned, then its record.
GameObject* Place(const Kind& kind, float z) {
    GameObject* original = Resources::Load(std::string(GameConstants::STAGEOBJECT_PATH) + kind.ID);
    if (original == nullptr) return nullptr;
    const Transform* at = original->transform();
    GameObject* object = Object::Instantiate(original, at->position(), at->rotation());
    if (IStageObject* stageObject = object->GetComponent<IStageObject>())
        stageObject->ImportData(RecordAt(kind, z));
    return object;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double TimedFrame() {
    const Clock::time_point start = Clock::now();
    Engine::Frame(kStep);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_StageFrame(benchmark::State& state) {
    EngineHarness h;
    CrowdTemplates::RegisterCrowdTemplates();
    RegisterStageObjectTemplates();

    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        const Kind& kind = kKinds[static_cast<size_t>(i) % kKinds.size()];
        if (GameObject* object =
                Place(kind, kFirstObjectZ + kObjectSpacing * static_cast<float>(i)))
            objects.push_back(object);
    }
    if (objects.size() != static_cast<size_t>(kObjects)) {
        state.SkipWithError("a stage-object template is missing");
        return;
    }

    CharacterController* crowd = BenchCrowd::BuildOnRoad(kRoadLength, LevelTemplates::ROAD_WIDTH);
    h.Step(2, kStep);
    crowd->UpdateStickmanNumber(kCrowd - 1, true);
    auto* visual = static_cast<StickmanGroupVisual*>(
        crowd->GetStickmanGroup()->GetComponent<AbstractStickmanGroupVisual>());
    h.RunUntil([visual] { return !visual->isSpawnningStickmans; }, 1000, kStep);
    crowd->StartGroupMoving();
    h.Step(kSettleFrames, kStep);

    std::vector<double> with;
    for (auto _ : state)
        with.push_back(TimedFrame());

    for (GameObject* object : objects)
        object->SetActive(false);
    h.Step(2, kStep);  // the switch itself is not timed
    std::vector<double> without;
    for (size_t i = 0; i < with.size(); ++i)
        without.push_back(TimedFrame());

    const double frame = Median(with);
    const double bare = Median(without);
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["stickmen"] = static_cast<double>(visual->GetVisibleStickmanCount());
    state.counters["frame_ms"] = frame;
    state.counters["bare_ms"] = bare;
    state.counters["objects_ms"] = frame - bare;
    if (crowd->GetNumberOfStickman() != kCrowd)
        state.SkipWithError("the crowd reached the objects during the run");
}
BENCHMARK(BM_StageFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Building a stage when the play scene opens: 20 road entries (plain, hole pieces and gaps), the
// end segment and 60 stage objects, each handed its JSON record. It happens behind the loading
// fade, but a long build still shows as a hitch on the first frame of the level.
//
//   cmake --preset release && cmake --build --preset release --target level_build_bench
//   ./build/release/bench/level_build_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true
//
// Budget: LevelMaker::SetUp of that stage at most 5 ms; read the median. The peer is the same
// hierarchy cloned straight from its templates with no asset, no records and no layout: what the
// builder adds on top of the engine's own cloning.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/IStageObject.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/level/RoadMaterial.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoadEntries = 20;
constexpr int kStageObjects = 60;

struct BenchRecord {
    Vector3 Postion{0.0f};
    Quaternion Rotation = Math::Identity();
    int Count = 1;
    float Width = 1.0f;
    JSON_RECORD(Postion, Rotation, Count, Width)
};

// Shaped like a gate: a root that reads its record and places itself, two posts and a face with
// meshes, and a trigger.
class BenchObject : public Component, public IStageObject {
public:
    void ImportData(std::string data) override {
        if (!ReadRecord("BenchObject", data, _record)) return;
        transform()->SetPositionAndRotation(_record.Postion, _record.Rotation);
        _face->transform()->SetLocalScale({_record.Width, 1.0f, 1.0f});
    }
    void ExportData(std::string& ID, std::string& data) override {
        ID = "BenchObject";
        data = WriteRecord(_record);
    }

    Ref<GameObject> _face;

private:
    BenchRecord _record;
};

GameObject* BuildBenchObject() {
    auto mesh = Mesh::CreateBox({0.5f, 4.0f, 0.5f});
    GameObject* root = GameObject::Create("BenchObject");
    auto* object = root->AddComponent<BenchObject>();
    for (const char* name : {"LeftPost", "RightPost", "Face"}) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(root->transform(), false);
        part->AddComponent<MeshFilter>(mesh);
        part->AddComponent<MeshRenderer>(RoadMaterial());
        if (std::string_view(name) == "Face") object->_face = part;
    }
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({6.0f, 4.0f, 0.5f});
    return root;
}

std::string BenchStage() {
    const char* pieces[] = {LevelTemplates::STRAIGHT_SEGMENT, LevelTemplates::LEFT_HOLE_SEGMENT,
                            LevelTemplates::STRAIGHT_SEGMENT, LevelTemplates::RIGHT_HOLE_SEGMENT,
                            nullptr};
    StageData stage;
    for (int i = 0; i < kRoadEntries; ++i) {
        const char* piece = pieces[i % 5];
        stage._roadSegments.push_back({piece != nullptr ? piece : "", piece != nullptr ? 20 : 6});
    }
    stage.EndSegment.Segment = LevelTemplates::STAIR_END;
    for (int i = 0; i < kStageObjects; ++i) {
        BenchRecord record;
        record.Postion = {static_cast<float>(i % 3) * 2.5f - 2.5f, 0.0f,
                          5.0f + 6.0f * static_cast<float>(i)};
        record.Count = i;
        record.Width = 0.8f;
        stage.stageObjectsDataList.push_back({"BenchObject", IStageObject::WriteRecord(record)});
    }
    return stage.ToJsonText();
}

struct BenchWorld {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("stickfolk-level-bench-" + std::to_string(::getpid()));
    Engine::Options Options() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "LevelData");
        std::ofstream(root / "LevelData" / "StageData_Lv_1.json") << BenchStage();
        Engine::Options options;
        options.assetRoot = root.string();
        return options;
    }
    EngineHarness h{Options()};

    BenchWorld() {
        RegisterLevelTemplates();
        Resources::RegisterTemplate("LevelObjects/BenchObject", &BuildBenchObject);
        SceneManager::RegisterScene("LevelBench", [](Scene) {});
        Debug::SetConsoleOutput(false);
    }
    ~BenchWorld() {
        Debug::SetConsoleOutput(true);
        std::filesystem::remove_all(root);
    }
    // A scene of its own for every build, so that each starts from an empty world.
    void FreshScene() { h.LoadScene("LevelBench"); }
};

void BM_LevelMakerSetUp(benchmark::State& state) {
    BenchWorld world;
    world.FreshScene();
    // Templates are built on their first load; a real level finds them built by earlier ones.
    GameObject::Create("Warm-up")->AddComponent<LevelMaker>()->SetUp(1);
    for (auto _ : state) {
        world.FreshScene();
        auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
        const Clock::time_point begin = Clock::now();
        maker->SetUp(1);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        if (maker->stageObjects().size() != kStageObjects) state.SkipWithError("objects missing");
    }
}
BENCHMARK(BM_LevelMakerSetUp)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CloneTheSameHierarchy(benchmark::State& state) {
    BenchWorld world;
    std::vector<const GameObject*> originals;
    for (int i = 0; i < kRoadEntries; ++i) {
        if (i % 5 == 4) continue;  // a gap
        const char* pieces[] = {LevelTemplates::STRAIGHT_SEGMENT, LevelTemplates::LEFT_HOLE_SEGMENT,
                                LevelTemplates::STRAIGHT_SEGMENT,
                                LevelTemplates::RIGHT_HOLE_SEGMENT};
        originals.push_back(Resources::Load(pieces[i % 5]));
    }
    originals.push_back(Resources::Load(LevelTemplates::STAIR_END));
    for (int i = 0; i < kStageObjects; ++i)
        originals.push_back(Resources::Load("LevelObjects/BenchObject"));
    for (auto _ : state) {
        world.FreshScene();
        Transform* parent = GameObject::Create("Parent")->transform();
        const Clock::time_point begin = Clock::now();
        for (const GameObject* original : originals)
            Object::Instantiate(original, parent);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
}
BENCHMARK(BM_CloneTheSameHierarchy)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

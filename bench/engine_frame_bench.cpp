// The per-frame and per-spawn costs the crowd leans on: walking thousands of live components each
// frame, and cloning a stage object's template while a level streams in.
//
//   cmake --preset release && cmake --build --preset release --target engine_frame_bench
//   ./build/release/bench/engine_frame_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Budgets: a frame costs at most 25 ns per updated object; one 20-object template clone at most
// 20 us. Read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// Empty on purpose: what is measured is the engine's walk and dispatch, not game code. The call
// comes from the engine's own translation unit through Component*, and the build has no link-time
// optimisation, so it stays a real virtual call.
class Idle : public Component {
public:
    void Update() override {}
};

void BM_FrameUpdate(benchmark::State& state) {
    constexpr int kObjects = 10'000;
    EngineHarness h;
    for (int i = 0; i < kObjects; ++i)
        GameObject::Create("Idle")->AddComponent<Idle>();
    h.Step(2);  // Start runs once, before the first Update; time the steady state after it

    const Clock::time_point begin = Clock::now();
    for (auto _ : state)
        Engine::Frame(1.0f / 60.0f);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();

    // Wall time of the timed loop over (frames x objects): a plain number in nanoseconds per
    // object per frame. An inverted rate counter would give the same figure in seconds with an SI
    // prefix ("2.9n"), which reads worse next to a budget in ns.
    state.counters["ns_per_object"] =
        benchmark::Counter(ns / (static_cast<double>(state.iterations()) * kObjects));
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// Three components per object, shaped like stage objects: a few plain fields and a Ref that the
// clone must point at its own copy of the referenced object.
class Mover : public Component {
public:
    float speed = 2.5f;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Ref<Transform> target;
};

class Tint : public Component {
public:
    Vector4 color{1.0f, 0.4f, 0.2f, 1.0f};
    int index = 0;
    Ref<Transform> anchor;
};

class Slot : public Component {
public:
    bool occupied = false;
    float weight = 1.0f;
    Ref<Transform> next;
};

constexpr const char* kTemplate = "Bench/Twenty";

// A root with four children, twelve grandchildren and three great-grandchildren: 20 objects.
GameObject* BuildTwenty() {
    std::vector<Transform*> all;
    auto make = [&](Transform* parent) {
        GameObject* go = GameObject::Create("Part" + std::to_string(all.size()));
        if (parent != nullptr) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition({static_cast<float>(all.size()), 0.0f, 1.0f});
        all.push_back(go->transform());
        return go->transform();
    };
    Transform* root = make(nullptr);
    for (int i = 0; i < 4; ++i) {
        Transform* child = make(root);
        for (int j = 0; j < 3; ++j) {
            Transform* grandchild = make(child);
            if (j == 0 && i < 2) make(grandchild);
            if (j == 0 && i == 0) make(grandchild);
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        GameObject* go = all[i]->gameObject();
        go->AddComponent<Mover>()->target = all[(i + 1) % all.size()];
        Tint* tint = go->AddComponent<Tint>();
        tint->index = static_cast<int>(i);
        tint->anchor = root;
        go->AddComponent<Slot>()->next = all[(i + 7) % all.size()];
    }
    return root->gameObject();
}

void BM_InstantiateTemplate(benchmark::State& state) {
    EngineHarness h;
    Resources::RegisterTemplate(kTemplate, BuildTwenty);
    // A clone whose Refs still point into the template would be cheaper and wrong.
    GameObject* probe = Object::Instantiate(Resources::Load(kTemplate));
    const auto movers = probe->GetComponentsInChildren<Mover>();
    const bool sound = movers.size() == 20 && movers.back()->target->IsChildOf(probe->transform());
    Object::Destroy(probe);
    h.Step();
    if (!sound) {
        state.SkipWithError("the clone is not 20 objects pointing at themselves");
        return;
    }

    // Manual time: each iteration reports only its own Instantiate, clock reads included (tens of
    // ns against a budget of microseconds). Clones pile up and are destroyed a batch at a time by
    // a frame that the reported time leaves out; Pause/ResumeTiming per iteration would cost more
    // than what is measured. The frame also runs the clones' first Start, which belongs to the
    // frame and not to the spawn.
    constexpr size_t kBatch = 64;
    std::vector<GameObject*> clones;
    clones.reserve(kBatch);
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        GameObject* clone = Object::Instantiate(Resources::Load(kTemplate));
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        clones.push_back(clone);
        if (clones.size() == kBatch) {
            for (GameObject* c : clones)
                Object::Destroy(c);
            clones.clear();
            h.Step();
        }
    }
    for (GameObject* c : clones)
        Object::Destroy(c);
    h.Step();
}
BENCHMARK(BM_InstantiateTemplate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The crowd scenario on our physics and on Box2D 2.4, side by side.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release --target physics_crowd_bench
//   ./build/release/bench/physics_crowd_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// N bodies of radius 0.25 start on a square grid of spacing 0.6 around the centre and are pulled
// towards it every 50 Hz step with an acceleration of 40 x (centre - position), the spring the
// crowd visual uses; no friction, no spin. After 100 settling steps, 200 steps are timed (one
// benchmark iteration is one step, so the time shown is per step). Ours runs the real thing: one
// engine frame per step, stickmen as GameObjects with a SphereCollider and a Rigidbody standing
// under gravity on a static ground box, the pull added by a component in FixedUpdate. Box2D runs
// the top-down equivalent: circles in the x-z plane, no gravity, the pull applied as a force.
//
// Counters: max_overlap_pct is the deepest overlap left between two bodies after the timed
// steps, in percent of the radius; ours also shows its substeps and contacts in the last step,
// reused_pct, the share of timed steps that found their pairs among an earlier step's, kept_pct,
// the share that kept the last step's contacts, and
// rms_speed, how fast the bodies still move at the end (a settled crowd is nearly still; one
// that jitters is not).
// Budgets, Release, one thread: at most 2 ms per step at 3,000 bodies; at least 5 times as fast
// as Box2D at 1,000 and 3,000; overlap at most 25 %.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/PhysicsWorld.h"

#if STICKFOLK_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

constexpr float kRadius = 0.25f;
constexpr float kSpacing = 0.6f;
constexpr float kPull = 40.0f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;
constexpr int kTimedSteps = 200;

// Grid positions (x, z) of n bodies around the origin: rows of ceil(sqrt(n)), the last one
// short, all shifted so that their centre of mass is the origin. (Off centre, the whole crowd
// would swing through the pull's centre for ever, which no internal force can damp.)
std::vector<Vector2> StartGrid(int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(n));
    Vector2 sum(0.0f);
    for (int i = 0; i < n; ++i) {
        out.emplace_back(static_cast<float>(i % side) * kSpacing,
                         static_cast<float>(i / side) * kSpacing);
        sum += out.back();
    }
    const Vector2 mean = sum / static_cast<float>(n);
    for (Vector2& p : out)
        p -= mean;
    return out;
}

// The deepest overlap between any two of the circles, found through a grid of one diameter.
float DeepestOverlap(const std::vector<Vector2>& p) {
    const float cell = 2.0f * kRadius;
    std::unordered_map<int64_t, std::vector<int>> grid;
    auto key = [](int64_t x, int64_t z) { return x * 1'000'003 + z; };
    for (size_t i = 0; i < p.size(); ++i) {
        grid[key(static_cast<int64_t>(std::floor(p[i].x / cell)),
                 static_cast<int64_t>(std::floor(p[i].y / cell)))]
            .push_back(static_cast<int>(i));
    }
    float deepest = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto cx = static_cast<int64_t>(std::floor(p[i].x / cell));
        const auto cz = static_cast<int64_t>(std::floor(p[i].y / cell));
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = grid.find(key(cx + dx, cz + dz));
                if (it == grid.end()) continue;
                for (const int j : it->second) {
                    if (j <= static_cast<int>(i)) continue;
                    const float overlap =
                        2.0f * kRadius - glm::length(p[i] - p[static_cast<size_t>(j)]);
                    deepest = std::max(deepest, overlap);
                }
            }
        }
    }
    return deepest;
}

void Report(benchmark::State& state, const std::vector<Vector2>& positions) {
    state.counters["max_overlap_pct"] = 100.0f * DeepestOverlap(positions) / kRadius;
    state.counters["bodies"] = static_cast<double>(positions.size());
}

// Pulls every stickman towards the centre each physics step, as the crowd visual does.
class CentrePull : public Component {
public:
    std::vector<Rigidbody*> bodies;
    void FixedUpdate() override {
        for (Rigidbody* body : bodies) {
            Vector3 towards = -body->position();
            towards.y = 0.0f;
            body->AddForce(kPull * towards, ForceMode::Acceleration);
        }
    }
};

void BM_Stickfolk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineHarness h;
    auto* ground = GameObject::Create("Ground")->AddComponent<BoxCollider>();
    ground->SetSize({4000.0f, 1.0f, 4000.0f});
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    auto* pull = GameObject::Create("Crowd")->AddComponent<CentrePull>();
    for (const Vector2& p : StartGrid(n)) {
        GameObject* go = GameObject::Create("Stickman");
        go->transform()->SetPosition({p.x, kRadius, p.y});
        go->AddComponent<SphereCollider>()->SetRadius(kRadius);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        pull->bodies.push_back(body);
    }
    h.Step(kSettleSteps, kStep);  // one physics step per frame of 0.02 s

    const detail::PhysicsWorld* world = detail::PhysicsWorld::Current();
    double reused = 0.0, kept = 0.0;
    for (auto _ : state) {
        Engine::Frame(kStep);
        if (world != nullptr && world->stats().pairsReused) reused += 1.0;
        if (world != nullptr && world->stats().contactsKept) kept += 1.0;
    }

    std::vector<Vector2> positions;
    double squares = 0.0;
    for (Rigidbody* body : pull->bodies) {
        const Vector3 p = body->position();
        positions.emplace_back(p.x, p.z);
        const Vector3 v = body->velocity();
        squares += static_cast<double>(glm::dot(v, v));
    }
    Report(state, positions);
    state.counters["rms_speed"] = std::sqrt(squares / static_cast<double>(n));
    if (world != nullptr) {
        state.counters["substeps"] = world->stats().substeps;
        state.counters["contacts"] = world->stats().contacts;
        state.counters["reused_pct"] = 100.0 * reused / static_cast<double>(state.iterations());
        state.counters["kept_pct"] = 100.0 * kept / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_Stickfolk)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);

#if STICKFOLK_HAVE_BOX2D
void BM_Box2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, 0.0f));
    std::vector<b2Body*> bodies;
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0.0f;
    for (const Vector2& p : StartGrid(n)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }
    auto step = [&] {
        for (b2Body* body : bodies) {
            const b2Vec2 pos = body->GetPosition();
            body->ApplyForceToCenter(
                b2Vec2(-kPull * body->GetMass() * pos.x, -kPull * body->GetMass() * pos.y), true);
        }
        world.Step(kStep, 8, 3);  // Box2D's recommended iterations
    };
    for (int i = 0; i < kSettleSteps; ++i)
        step();

    for (auto _ : state)
        step();

    std::vector<Vector2> positions;
    for (b2Body* body : bodies)
        positions.emplace_back(body->GetPosition().x, body->GetPosition().y);
    Report(state, positions);
}
BENCHMARK(BM_Box2D)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

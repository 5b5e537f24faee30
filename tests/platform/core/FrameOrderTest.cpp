/*
 * Checks the order of work within a frame and the lifetime of systems added to the engine. Systems
 * and a probe component push names into one shared list, so a single comparison shows how engine
 * phases, component callbacks and coroutines interleave.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

// One frame, end to end: every phase in its place, with systems hooked in where physics, tweens
// and rendering will sit.
TEST(FrameOrderTest, PhasesRunInTheirOrder) {
    // Declared before the harness, so it is destroyed after the engine whose systems and component
    // hold on to it.
    std::vector<std::string> order;
    EngineHarness h;
    Engine::AddSystem(Engine::Phase::Input, [&] { order.push_back("input"); });
    Engine::AddSystem(Engine::Phase::FixedStep, [&] { order.push_back("physics"); });
    Engine::AddSystem(Engine::Phase::AfterUpdate, [&] { order.push_back("tweens"); });
    Engine::AddSystem(Engine::Phase::Render, [&] { order.push_back("render"); });

    struct Probe : Component {
        // Set right after AddComponent. The callbacks use it unchecked, so it has to be set before
        // the first step.
        std::vector<std::string>* order = nullptr;
        bool waitedFixed = false;
        void Start() override {
            StartCoroutine(FrameRoutine());
            StartCoroutine(FixedRoutine());
        }
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override {
            order->push_back("LateUpdate");
            // Asks for destruction in the middle of LateUpdate; the expected "destroy" entry shows
            // that it is carried out in the same frame, before rendering.
            if (Time::frameCount() == 2) Object::Destroy(this);
        }
        void OnDestroy() override { order->push_back("destroy"); }
        Coroutine FrameRoutine() {
            for (;;) {
                // Waits before noting, so starting the routine adds no entry of its own.
                co_await NextFrame{};
                order->push_back("routine");
            }
        }
        Coroutine FixedRoutine() {
            for (;;) {
                co_await WaitForFixedUpdate{};
                order->push_back("fixed routine");
            }
        }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    probe->order = &order;
    // 0.01 s is less than one fixed step of 0.02 s, so this frame leaves the fixed routine waiting
    // and half a step accumulated.
    h.Step(1, 0.01f);  // Start runs here; the routines wait
    order.clear();
    h.Step(1, 0.01f);  // 0.02 s accumulated: one fixed step
    EXPECT_EQ(order, (std::vector<std::string>{"input", "FixedUpdate", "physics", "fixed routine",
                                               "Update", "routine", "tweens", "LateUpdate",
                                               "destroy", "render"}));
}

TEST(FrameOrderTest, SystemsCanBeRemovedAndBootForgetsThem) {
    EngineHarness h;
    int runs = 0;
    const int id = Engine::AddSystem(Engine::Phase::AfterUpdate, [&] { ++runs; });
    h.Step(2);
    Engine::RemoveSystem(id);
    h.Step(2);
    EXPECT_EQ(runs, 2);
    // Added again and not removed, so that only the restart can be what keeps runs at 2.
    Engine::AddSystem(Engine::Phase::AfterUpdate, [&] { ++runs; });
    h.Restart();
    h.Step(2);
    EXPECT_EQ(runs, 2);
}

}  // namespace

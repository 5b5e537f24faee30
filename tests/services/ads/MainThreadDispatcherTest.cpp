/*
 * Queues work from a second thread and checks that it runs on the main thread, in order, and only
 * when the engine steps. The worker is joined before the checks, so everything is queued by then
 * and the plain vectors need no lock. The end covers the dispatcher's lifetime: a duplicate gives
 * way to the first, and calls made after the last one is gone are refused.
 */
#include "services/ads/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace {

// Counts once when started and once after resuming, so the test can tell the two apart. The
// counter is a reference and must outlive the routine.
Coroutine CountAfterAFrame(int& count) {
    ++count;
    co_await WaitForSeconds(0.0f);
    ++count;
}

TEST(MainThreadDispatcherTest, WorkFromAnSdkThreadRunsOnTheMainThreadInOrder) {
    EngineHarness h;
    GameObject* holder = GameObject::Create("MainThreadDispatcher");
    holder->AddComponent<MainThreadDispatcher>();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    int routineSteps = 0;
    std::future<void> done;
    std::thread sdk([&] {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(MainThreadDispatcher::Enqueue([&, i] {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            }));
        EXPECT_TRUE(
            MainThreadDispatcher::EnqueueRoutine([&] { return CountAfterAFrame(routineSteps); }));
        done = MainThreadDispatcher::EnqueueAsync([&] { order.push_back(9); });
    });
    sdk.join();
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(done.valid());
    // A wait of zero only polls: the future is valid but not ready, since its work has not run.
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    h.Step();
    // The 9 comes from the future's work, which shares the queue with the plain calls and keeps
    // its place behind them.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{main, main, main}));
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(routineSteps, 1) << "started on the dispatcher, waiting a frame";
    h.Step(2);
    EXPECT_EQ(routineSteps, 2);

    // A second one destroys itself; once the live one is gone nothing is queued.
    GameObject* second = GameObject::Create("MainThreadDispatcher");
    second->AddComponent<MainThreadDispatcher>();
    h.Step();
    EXPECT_EQ(MainThreadDispatcher::Instance()->gameObject(), holder);
    Object::Destroy(holder);
    h.Step();
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    EXPECT_FALSE(MainThreadDispatcher::Enqueue([] {}));
    EXPECT_FALSE(MainThreadDispatcher::EnqueueAsync([] {}).valid());
    EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
    // Three calls were turned away above, but the message is logged only once.
    EXPECT_EQ(h.CountLogged("MainThreadDispatcher: there is none"), 1);
}

}  // namespace

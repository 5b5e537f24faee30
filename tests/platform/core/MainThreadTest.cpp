/*
 * Checks that work posted from another thread waits for the next stepped frame, then runs on the
 * main thread in posting order, and that a poster kept past its boot refuses new work.
 */
#include "platform/core/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"

namespace {

TEST(MainThreadTest, WorkPostedFromAnyThreadRunsOnTheMainThreadInOrderAndNeverAfterItsBoot) {
    // Declared outside the block so that it outlives the harness whose boot handed it out.
    MainThread::Poster stale;
    {
        EngineHarness h;
        const MainThread::Poster poster = MainThread::poster();
        stale = poster;
        std::vector<int> order;
        std::vector<bool> onMain;
        std::thread other([&] {
            for (int i = 0; i < 3; ++i)
                poster.Post([&, i] {
                    order.push_back(i);
                    onMain.push_back(MainThread::IsMainThread());
                    // Posted while draining: waits for the next frame.
                    if (i == 2) poster.Post([&] { order.push_back(99); });
                });
        });
        // Joining first ends the other thread's posting, so the empty order below proves waiting
        // and not a late start.
        other.join();
        EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
        h.Step();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
        h.Step();
        EXPECT_EQ(order.back(), 99);
    }
    EngineHarness next;
    bool ran = false;
    EXPECT_FALSE(stale.Post([&] { ran = true; })) << "the boot that made it has ended";
    next.Step();
    EXPECT_FALSE(ran);
}

}  // namespace

/*
 * Checks that a per-boot service is made by the first Get of a boot, shared by later calls and
 * freed when that boot ends, along with the frame work it registered. Probe keeps its counts in
 * static fields, which outlive its instances, and notes whether Current still returned it in a
 * shutdown hook and in its destructor.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"

namespace {

// Counts its lives and notes what it could see of itself at shutdown.
struct Probe {
    static inline int made = 0;
    static inline int freed = 0;
    static inline int steps = 0;
    // Both flags start at the opposite of the expected result, so a hook or destructor that never
    // ran fails the test.
    static inline bool liveInOwnHook = false;
    static inline bool liveWhileFreed = true;

    Probe() {
        ++made;
        detail::PerBootService<Probe>::AddSystem(Engine::Phase::AfterUpdate, &Probe::Step);
        Engine::AtShutdown(
            [] { liveInOwnHook = detail::PerBootService<Probe>::Current() != nullptr; });
    }
    ~Probe() {
        ++freed;
        liveWhileFreed = detail::PerBootService<Probe>::Current() != nullptr;
    }
    void Step() { ++steps; }
};

using Service = detail::PerBootService<Probe>;

class PerBootServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static counts would otherwise carry over from one test to the next.
        Probe::made = Probe::freed = Probe::steps = 0;
        Probe::liveInOwnHook = false;
        Probe::liveWhileFreed = true;
    }
};

TEST_F(PerBootServiceTest, OneInstancePerBootWithItsFrameWorkFreedAtShutdown) {
    EXPECT_EQ(Service::Get(), nullptr);  // no engine
    {
        EngineHarness h;
        // Current only looks; it takes a Get to make the instance.
        EXPECT_EQ(Service::Current(), nullptr);
        Probe* first = Service::Get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Service::Get(), first);
        EXPECT_EQ(Service::Current(), first);
        h.Step(2);
        EXPECT_EQ(Probe::steps, 2);

        h.Restart();
        EXPECT_EQ(Probe::freed, 1);
        EXPECT_EQ(Service::Current(), nullptr);
        h.Step(1);
        EXPECT_EQ(Probe::steps, 2);  // the system went with its boot
        ASSERT_NE(Service::Get(), nullptr);
        EXPECT_EQ(Probe::made, 2);
    }
    EXPECT_EQ(Probe::freed, 2);
    EXPECT_EQ(Service::Current(), nullptr);
    EXPECT_EQ(Service::Get(), nullptr);
}

TEST_F(PerBootServiceTest, ShutdownHooksOfTheConstructorSeeItAndItsDestructorDoesNot) {
    {
        EngineHarness h;
        Service::Get();
    }
    EXPECT_TRUE(Probe::liveInOwnHook);
    EXPECT_FALSE(Probe::liveWhileFreed);
}

TEST_F(PerBootServiceTest, OneMadeAfterItsShutdownHooksRanIsFreedByTheNextBoot) {
    EngineHarness h;
    // Makes the service in the middle of a shutdown. It is left over, unfreed and hidden from
    // Current, until the next Get replaces it.
    Engine::AtShutdown([] { Service::Get(); });
    h.Restart();
    EXPECT_EQ(Probe::made, 1);
    EXPECT_EQ(Probe::freed, 0);
    EXPECT_EQ(Service::Current(), nullptr);
    ASSERT_NE(Service::Get(), nullptr);
    EXPECT_EQ(Probe::freed, 1);
    EXPECT_EQ(Probe::made, 2);
}

struct SelfAsking {
    SelfAsking() { detail::PerBootService<SelfAsking>::Get(); }
};

TEST(PerBootServiceDeathTest, AServiceAskingForItselfWhileBeingMadeStops) {
    EngineHarness h;
    // Death is demanded only in debug builds; with NDEBUG defined the macro merely runs the
    // statement.
    EXPECT_DEBUG_DEATH(detail::PerBootService<SelfAsking>::Get(), "asked for itself");
}

}  // namespace

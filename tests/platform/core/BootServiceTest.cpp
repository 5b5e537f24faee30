/*
 * Checks that BootService makes one instance per engine boot, on first request, and frees it at
 * shutdown. The tests run the engine through EngineHarness, whose scope and Restart mark the ends
 * of a boot, and read the outcome from statics or from g_order, because the instances themselves
 * are gone by then. The fixture resets the Probe statics before each of its tests; g_order is
 * cleared by the test that reads it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/BootService.h"
#include "platform/core/Engine.h"

namespace {

// Counts its lives and notes what it could see of itself at shutdown.
struct Probe {
    static inline int made = 0;
    static inline int freed = 0;
    static inline int steps = 0;
    static inline bool liveInOwnHook = false;
    static inline bool liveWhileFreed = true;

    Probe() {
        ++made;
        // Registering here ties the system to the boot that made the service: after a restart,
        // steps stands still until Get makes a new Probe.
        BootService<Probe>::AddSystem(Engine::Phase::AfterUpdate, &Probe::Step);
        // Runs during shutdown, when the instance that registered it must still be reachable.
        Engine::AtShutdown([] { liveInOwnHook = BootService<Probe>::Current() != nullptr; });
    }
    ~Probe() {
        ++freed;
        liveWhileFreed = BootService<Probe>::Current() != nullptr;
    }
    void Step() { ++steps; }
};

using Service = BootService<Probe>;

class BootServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::made = Probe::freed = Probe::steps = 0;
        // Both flags start as the opposite of what is expected, so a hook or destructor that never
        // ran fails the test.
        Probe::liveInOwnHook = false;
        Probe::liveWhileFreed = true;
    }
};

TEST_F(BootServiceTest, OneInstancePerBootWithItsFrameWorkFreedAtShutdown) {
    EXPECT_EQ(Service::Get(), nullptr);  // no engine
    {
        EngineHarness h;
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

TEST_F(BootServiceTest, ShutdownHooksOfTheConstructorSeeItAndItsDestructorDoesNot) {
    {
        EngineHarness h;
        Service::Get();
    }
    EXPECT_TRUE(Probe::liveInOwnHook);
    EXPECT_FALSE(Probe::liveWhileFreed);
}

TEST_F(BootServiceTest, OneMadeByAShutdownHookGoesWithThatShutdownAndNoneIsMadeWhileFreeing) {
    EngineHarness h;
    // The hook is the first to ask, so the Probe is made in the middle of shutdown and must be
    // freed by that same shutdown.
    Engine::AtShutdown([] { Service::Get(); });
    h.Restart();
    EXPECT_EQ(Probe::made, 1);
    EXPECT_EQ(Probe::freed, 1);
    EXPECT_EQ(Service::Current(), nullptr);
}

// Services are freed in the reverse order of their making, so a destructor still reaches what
// its constructor asked for; a service asked for while they are being freed is not made again.
std::vector<std::string> g_order;
struct Lower {
    Lower() { g_order.push_back("make lower"); }
    ~Lower() { g_order.push_back("free lower"); }
};
struct Upper {
    Upper() {
        BootService<Lower>::Get();
        g_order.push_back("make upper");
    }
    ~Upper() {
        g_order.push_back(BootService<Lower>::Current() ? "free upper, lower there"
                                                        : "free upper, lower gone");
        // Asks for a service that was not made in this boot, while others are being freed; Get has
        // to answer null.
        g_order.push_back(BootService<Probe>::Get() ? "probe made late" : "no late probe");
    }
};

TEST_F(BootServiceTest, FreedInReverseOrderOfMaking) {
    g_order.clear();
    {
        EngineHarness h;
        BootService<Upper>::Get();
    }
    const std::vector<std::string> expected{"make lower", "make upper", "free upper, lower there",
                                            "no late probe", "free lower"};
    EXPECT_EQ(g_order, expected);
    EXPECT_EQ(Probe::made, 0);
}

struct SelfAsking {
    SelfAsking() { BootService<SelfAsking>::Get(); }
};

TEST(BootServiceDeathTest, AServiceAskingForItselfWhileBeingMadeStops) {
    EngineHarness h;
    // Where NDEBUG is defined this macro only runs the statement and expects no death, so the
    // nested Get must return there.
    EXPECT_DEBUG_DEATH(BootService<SelfAsking>::Get(), "asked for itself");
}

}  // namespace

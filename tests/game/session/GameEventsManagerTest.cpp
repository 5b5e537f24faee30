/*
 * Checks how the event hub stores callbacks, runs them on a trigger and drops them. Callbacks come
 * in two forms, a receiver with one of its methods or a bare lambda, and the tests tell from
 * counters which of them ran. The harness boots the engine first, since both the hub and the
 * listener's object belong to that boot. After a restart the hub has to be fetched again, because
 * the old pointer belongs to the boot that ended.
 */
#include <gtest/gtest.h>

#include "game/session/GameEventsManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"

namespace {

// Has one handler of each shape: gameplay events hand over a std::any, global events hand over
// nothing.
class Listener : public Component {
public:
    void OnLevelWin(const std::any&) { ++wins; }
    void OnSetting() { ++settings; }
    int wins = 0;
    int settings = 0;
};

class GameEventsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { hub = GameEventsManager::Instance(); }
    // Must stay above the listener: members are initialised in the order of declaration, and
    // creating a GameObject needs the engine up.
    EngineHarness h;
    GameEventsManager* hub = nullptr;
    Listener* a = GameObject::Create("a")->AddComponent<Listener>();
};

TEST_F(GameEventsManagerTest, TriggeringWithoutListenersDoesNothingAndCreatesNoEntry) {
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelWin);
    hub->TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    // Removing what was never registered must not create an entry either, which the next check
    // covers.
    hub->UnRegisterGamePlayEvent(GamePlayEvents::OnLevelWin, {a, &Listener::OnLevelWin});
    EXPECT_FALSE(hub->HasGamePlayEntry(GamePlayEvents::OnLevelWin));
    EXPECT_EQ(GameEventsManager::Instance(), hub);
}

TEST_F(GameEventsManagerTest, EqualRegistrationsRunTwiceAndOneUnregisterRemovesOne) {
    hub->RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, {a, &Listener::OnLevelWin});
    hub->RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, {a, &Listener::OnLevelWin});
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelWin, {});
    EXPECT_EQ(a->wins, 2);
    // A freshly built callback for the same operation on the same receiver is equal.
    hub->UnRegisterGamePlayEvent(GamePlayEvents::OnLevelWin, {a, &Listener::OnLevelWin});
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelWin, {});
    // Two calls from the first trigger and one from the second, as one of the two equal
    // registrations is left.
    EXPECT_EQ(a->wins, 3);
    hub->UnRegisterGamePlayEvent(GamePlayEvents::OnLevelWin, {a, &Listener::OnLevelWin});
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelWin, {});
    EXPECT_EQ(a->wins, 3);
    EXPECT_TRUE(hub->HasGamePlayEntry(GamePlayEvents::OnLevelWin)) << "an entry stays once created";

    hub->RegisterGlobalEvent(GlobalEvents::OnSettingChanged, {a, &Listener::OnSetting});
    hub->TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    EXPECT_EQ(a->settings, 1);
}

TEST_F(GameEventsManagerTest, ListenerAddedDuringATriggerWaitsAndDestroyedListenersAreSkipped) {
    int late = 0;
    std::vector<std::string> order;
    hub->RegisterGamePlayEvent(
        GamePlayEvents::OnLevelStarted, GameEventsManager::GamePlayCallback([&](const std::any&) {
            order.push_back("first");
            // Registers for the same event while that event is being triggered. The new callback
            // must not join the run in progress, so late stays 0.
            hub->RegisterGamePlayEvent(
                GamePlayEvents::OnLevelStarted,
                GameEventsManager::GamePlayCallback([&](const std::any&) { ++late; }));
        }));
    hub->RegisterGamePlayEvent(
        GamePlayEvents::OnLevelStarted,
        GameEventsManager::GamePlayCallback([&](const std::any& data) {
            // The cast needs the payload to hold exactly an int and throws for any other type.
            order.push_back(std::any_cast<int>(data) == 5 ? "second with data" : "second");
        }));
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted, 5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second with data"}));
    EXPECT_EQ(late, 0);

    // The handler's name does not matter to the hub; OnLevelWin is used here for a loss.
    hub->RegisterGamePlayEvent(GamePlayEvents::OnLevelLose, {a, &Listener::OnLevelWin});
    // From here on the fixture's listener pointer must not be used. The frame that follows lets
    // the destruction go through before the trigger, and the test passes by getting past that
    // trigger.
    Object::Destroy(a->gameObject());
    h.Step(1);
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelLose);  // must not reach the freed listener
}

TEST_F(GameEventsManagerTest, TheHubAndItsRegistrationsLiveForOneBoot) {
    int heard = 0;
    hub->RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, GameEventsManager::GamePlayCallback(
                                                               [&](const std::any&) { ++heard; }));
    // Ends the boot, so the fixture's hub pointer is stale from here on and the test goes on with
    // a fresh one.
    h.Restart();
    GameEventsManager* next = GameEventsManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->HasGamePlayEntry(GamePlayEvents::OnLevelWin));
    next->TriggerGamePlayEvent(GamePlayEvents::OnLevelWin);
    EXPECT_EQ(heard, 0);
}

}  // namespace

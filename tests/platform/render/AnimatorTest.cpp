/*
 * Drives an Animator in the headless engine, first with no state table, where it records what is
 * set on it, then with a table of four states. The table tests share one cycle: set a parameter or
 * play a state, step the harness in frames of 0.1 s, then read the current state and the events
 * fired so far. Events are observed on two paths, a receiver component on the animator's own
 * object and a listener on the animator. Expected times are counted in steps, and the step that
 * enters a state does not yet play any of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"

namespace {

using Kind = Animator::Call::Kind;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorController::ConditionMode;

// Stands for the game's relay of animation events to the boss's weapons.
class EventRelay : public Component, public AnimationEventReceiver {
public:
    // The log is borrowed, so whoever owns the vector must keep it alive for as long as the
    // component can receive events.
    explicit EventRelay(std::vector<std::string>* log) : log_(log) {}
    void OnAnimationEvent(const AnimationEvent& e) override { log_->push_back(e.functionName); }

private:
    std::vector<std::string>* log_;
};

// The boss's table: idle and run loops, a one-shot swing with its three events, a death.
std::shared_ptr<AnimatorController> BossController() {
    auto c = std::make_shared<AnimatorController>();
    for (const char* trigger : {"Idle", "Run", "Die", "Attack1"})
        c->AddParameter(trigger, Type::Trigger);
    c->AddParameter("Angry", Type::Bool);
    c->AddState({"Idle", 1.0f, true});
    c->AddState({"Run", 0.5f, true, 1.0f, {{"Footstep", 0.25f}}});
    c->AddState({"Attack1",
                 1.0f,
                 false,
                 1.0f,
                 {{"StartAttack", 0.2f}, {"PlayHitEffect", 0.5f}, {"StopAttack", 0.7f}}});
    c->AddState({"Die", 2.0f, false});
    // An empty source state makes a transition available from whichever state is current. The
    // first three transitions use this, so a run can start from idle and idle can be reached from
    // a run.
    c->AddTransition({"", "Die", {{Mode::If, "Die"}}});
    c->AddTransition({"", "Run", {{Mode::If, "Run"}}});
    c->AddTransition({"", "Idle", {{Mode::If, "Idle"}}});
    c->AddTransition({"Idle", "Attack1", {{Mode::If, "Attack1"}}});
    // With no condition, the exit time alone ends the swing: it goes back to idle once its full
    // length of 1 s has played.
    c->AddTransition({"Attack1", "Idle", {}, true, 1.0f});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    std::vector<std::string> events;  // before the harness: it outlives the shutdown
    EngineHarness h;
};

TEST_F(AnimatorTest, RecordsWhatTheGameSetsWithoutAStateTable) {
    Animator* a = GameObject::Create("Obstacle")->AddComponent<Animator>();
    // One step first, so that the calls recorded below carry frame 1, which is checked further
    // down.
    h.Step();
    a->SetTrigger("start");
    a->SetTrigger("stop");
    a->SetTrigger("start");
    a->SetBool("isOpen", true);
    a->SetFloat("blend", 0.25f);
    a->SetInteger("variant", 3);
    a->Play("Spin");
    a->ResetTrigger("stop");

    EXPECT_EQ(a->CountCalls(Kind::SetTrigger, "start"), 2);
    EXPECT_EQ(a->CountCalls(Kind::SetTrigger, "stop"), 1);
    EXPECT_TRUE(a->IsTriggerSet("start"));
    EXPECT_FALSE(a->IsTriggerSet("stop"));
    EXPECT_TRUE(a->GetBool("isOpen"));
    EXPECT_FALSE(a->GetBool("neverSet"));
    EXPECT_EQ(a->GetFloat("blend"), 0.25f);
    EXPECT_EQ(a->GetInteger("variant"), 3);
    EXPECT_TRUE(a->IsInState("Spin"));
    // Eight calls: three triggers, the bool, the float, the integer, the play and the reset. Index
    // 3 is therefore the SetBool, whose true is stored as the number 1.
    ASSERT_EQ(a->calls().size(), 8u);
    EXPECT_EQ(a->calls()[3].kind, Kind::SetBool);
    EXPECT_EQ(a->calls()[3].value, 1.0f);
    EXPECT_EQ(a->calls()[3].frame, 1);
    // Without a controller there is nothing to check names against, so unknown names are accepted
    // with no warning.
    EXPECT_TRUE(h.log().empty());

    // A loop that fires triggers for a whole session keeps only the latest calls.
    for (int i = 0; i < 300; ++i)
        a->SetTrigger("t" + std::to_string(i));
    // The 300 triggers push out the earlier calls as well. With a capacity of 100, for example,
    // the history would run from t200 to t299.
    EXPECT_EQ(a->calls().size(), Animator::kHistory);
    EXPECT_EQ(a->calls().back().name, "t299");
    EXPECT_EQ(a->calls().front().name, "t" + std::to_string(300 - Animator::kHistory));
}

TEST_F(AnimatorTest, TriggersDriveTransitionsAndAreConsumedByThem) {
    GameObject* boss = GameObject::Create("Boss");
    // The relay sits on the same object as the animator and gets its events with no further
    // wiring. The listener added below counts the same events by the other path.
    boss->AddComponent<EventRelay>(&events);
    Animator* a = boss->AddComponent<Animator>(BossController());
    int raised = 0;
    a->animationEvent.AddListener([&](const AnimationEvent&) { ++raised; });
    // The table's first state is current before any step has run.
    EXPECT_TRUE(a->IsInState("Idle"));

    a->SetTrigger("Attack1");
    h.Step(1, 0.1f);
    EXPECT_TRUE(a->IsInState("Attack1"));
    EXPECT_FALSE(a->IsTriggerSet("Attack1"));

    // The swing has now played exactly 0.2 s, and the event placed at 0.2 s is still pending: it
    // belongs to the step that starts there, not to the one that ends there.
    h.Step(2, 0.1f);
    EXPECT_TRUE(events.empty());
    h.Step(1, 0.1f);  // the third step in the swing covers 0.2 s
    EXPECT_EQ(events, (std::vector<std::string>{"StartAttack"}));
    // Three steps and seven more make ten, the whole second of the swing. The other two events
    // fall inside them, and the last step also takes the exit to idle.
    h.Step(7, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"StartAttack", "PlayHitEffect", "StopAttack"}));
    EXPECT_EQ(raised, 3);
    EXPECT_TRUE(a->IsInState("Idle")) << "back to idle once the swing has played";

    // Swinging is only allowed from idle: while running the trigger waits, as in the common
    // engines, until a transition takes it or it is reset.
    a->SetTrigger("Run");
    h.Step(1, 0.1f);
    a->SetTrigger("Attack1");
    h.Step(3, 0.1f);
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_TRUE(a->IsTriggerSet("Attack1"));
    a->SetTrigger("Idle");
    // A step takes one transition at most: the first goes from run to idle, and the second finds
    // the attack trigger still set and starts the swing.
    h.Step(2, 0.1f);
    EXPECT_TRUE(a->IsInState("Attack1")) << "idle for one step, then the waiting swing";
}

TEST_F(AnimatorTest, LoopingStatesFireTheirEventsEveryLoop) {
    GameObject* boss = GameObject::Create("Boss");
    boss->AddComponent<EventRelay>(&events);
    Animator* a = boss->AddComponent<Animator>(BossController());
    a->Play("Run");
    // The footstep lies at 0.25 s of each 0.5 s loop, so 2 s of steps give four of them.
    h.Step(20, 0.1f);  // four loops of 0.5 s
    EXPECT_EQ(events, std::vector<std::string>(4, "Footstep"));

    // At speed zero the state's time stands still, so no number of steps brings another event.
    a->SetSpeed(0.0f);
    h.Step(20, 0.1f);
    EXPECT_EQ(events.size(), 4u);
    a->SetSpeed(2.0f);
    // Five steps of 0.1 s at double speed play 1 s, which is two more loops and two more
    // footsteps.
    h.Step(5, 0.1f);
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(AnimatorTest, NamesTheTableLacksWarnOnceAndChangeNothing) {
    Animator* a = GameObject::Create("Boss")->AddComponent<Animator>(BossController());
    a->SetTrigger("Attack3");
    // The same unknown name is set twice so that the count of one below shows the warning is not
    // repeated, while both calls still reach the history.
    a->SetTrigger("Attack3");
    a->SetFloat("Angry", 1.0f);  // a bool, not a float
    a->Play("Dance");
    EXPECT_EQ(h.CountLogged("parameter 'Attack3' does not exist"), 1);
    EXPECT_EQ(h.CountLogged("parameter 'Angry' is a bool, not a float"), 1);
    EXPECT_EQ(h.CountLogged("no state 'Dance' to play"), 1);
    EXPECT_FALSE(a->IsTriggerSet("Attack3"));
    EXPECT_FALSE(a->GetBool("Angry"));
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_EQ(a->CountCalls(Kind::SetTrigger, "Attack3"), 2) << "still recorded";

    auto broken = std::make_shared<AnimatorController>();
    broken->AddState({"Idle"});
    // The target state does not exist, so the transition is refused, reported by the return value
    // and named in the log.
    EXPECT_FALSE(broken->AddTransition({"Idle", "Nowhere"}));
    EXPECT_TRUE(h.Logged("'Idle' -> 'Nowhere'"));
}

}  // namespace

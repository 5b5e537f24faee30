/*
 * Tests coroutines owned by a component or started detached, and the clock they wait on. On an
 * active owner a routine runs at once up to its first wait; after that h.Step moves frames and
 * time by hand, and the tests compare what the routine noted with when it should have noted it.
 * Routines write to locals or to the fixture's steps by reference, so these must outlive them. The
 * TimeTest cases build their own harness and check capped deltas, fixed steps and the time scale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

// Adds nothing to Component; the tests only need an owner to start routines on.
class Runner : public Component {};

class CoroutineTest : public ::testing::Test {
protected:
    std::vector<std::string> steps;  // before the harness: it outlives the shutdown
    EngineHarness h;
    // Members are initialised in order of declaration, so the engine is up before this object is
    // made.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

// The coroutine frame keeps the reference, not a copy of the vector, so the caller's vector must
// live until the routine ends or is dropped.
Coroutine WaitThenNote(std::vector<std::string>& steps, float seconds) {
    steps.push_back("begin");
    co_await WaitForSeconds(seconds);
    steps.push_back("end@" + std::to_string(Time::frameCount()));
}

TEST_F(CoroutineTest, RunsAtOnceToItsFirstWaitAndResumesOnTheFrameTheTimeIsUp) {
    h.Step(1, 0.1f);  // frame 1
    // Started in frame 1 with 0.3 s to wait: frames 2 and 3 bring 0.2 s, frame 4 completes it.
    runner->StartCoroutine(WaitThenNote(steps, 0.3f));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    h.Step(2, 0.1f);
    EXPECT_EQ(steps.size(), 1u);
    h.Step(1, 0.1f);  // frame 4: the third frame after the start
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "end@4"}));
}

TEST_F(CoroutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealTimeWaitsDoNot) {
    bool scaled = false, real = false, delayed = false;
    // A capturing lambda coroutine reads its captures through the closure object, not from its own
    // frame. The closures are named locals so that they still exist when the routines resume; a
    // temporary would be gone by then.
    auto scaledWait = [&]() -> Coroutine {
        co_await WaitForSeconds(0.05f);
        scaled = true;
    };
    auto realWait = [&]() -> Coroutine {
        co_await WaitForSecondsRealtime(0.05f);
        real = true;
    };
    auto delay = [&]() -> Coroutine {
        co_await Delay(50);
        delayed = true;
    };
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(scaledWait());
    runner->StartCoroutine(realWait());
    Routines::StartDetached(delay());
    // 30 frames of 0.02 s are 0.6 s of real time, far beyond the 0.05 s waits, while scaled time
    // does not move.
    h.Step(30, 0.02f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    EXPECT_TRUE(delayed);
    EXPECT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1.0f);
    // Three frames give 0.06 s of scaled time, enough for the 0.05 s wait that was frozen until
    // now.
    h.Step(3, 0.02f);
    EXPECT_TRUE(scaled);
}

TEST_F(CoroutineTest, RoutineOfADeactivatedOrDestroyedOwnerNeverResumes) {
    // Captures nothing and takes its counter as a parameter, so one lambda can serve several
    // routines, each with its own count.
    auto forever = [](int& ticks) -> Coroutine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    int deactivatedTicks = 0, destroyedTicks = 0;
    runner->StartCoroutine(forever(deactivatedTicks));
    Runner* other = GameObject::Create("other")->AddComponent<Runner>();
    other->StartCoroutine(forever(destroyedTicks));
    h.Step(2);
    // One tick at the start and one for each of the two frames.
    EXPECT_EQ(deactivatedTicks, 3);
    runner->gameObject()->SetActive(false);
    Object::Destroy(other->gameObject());
    h.Step(1);
    // Taken after the frame in which Destroy was called, so the test does not fix whether that
    // frame still ticks, only that later ones do not.
    const int destroyedAt = destroyedTicks;
    runner->gameObject()->SetActive(true);  // reactivation does not bring it back
    h.Step(3);
    EXPECT_EQ(deactivatedTicks, 3);
    EXPECT_EQ(destroyedTicks, destroyedAt);
    EXPECT_EQ(Routines::runningCount(), 0u);

    // Disabling the component alone keeps its routines, as the common engines do.
    int kept = 0;
    runner->StartCoroutine(forever(kept));
    runner->SetEnabled(false);
    h.Step(2);
    // Again one tick at the start plus two frames: the disabled component did not hold its routine
    // back.
    EXPECT_EQ(kept, 3);
}

TEST_F(CoroutineTest, RoutineThatDeactivatesItsOwnObjectStopsThere) {
    auto selfStop = [&]() -> Coroutine {
        co_await NextFrame{};
        steps.push_back("before");
        // The call stops the routine from inside its own body. The body still runs on to the next
        // co_await, and from there it is never resumed.
        runner->gameObject()->SetActive(false);
        co_await NextFrame{};
        steps.push_back("after");
    };
    runner->StartCoroutine(selfStop());
    h.Step(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
}

Coroutine Inner(std::vector<std::string>& steps) {
    steps.push_back("inner-begin");
    co_await NextFrame{};
    steps.push_back("inner-end@" + std::to_string(Time::frameCount()));
}

// Awaits Inner twice, so the test sees both a nested routine ending and the next one starting
// within the same frame.
Coroutine Outer(std::vector<std::string>& steps) {
    steps.push_back("outer-begin");
    co_await Inner(steps);
    steps.push_back("outer-resumed@" + std::to_string(Time::frameCount()));
    co_await Inner(steps);
    steps.push_back("outer-end");
}

TEST_F(CoroutineTest, NestedRoutinesResumeTheirCallerTheMomentTheyEnd) {
    runner->StartCoroutine(Outer(steps));
    h.Step(2);
    // Both begin notes come from StartCoroutine itself. In frame 1 the first Inner ends, Outer
    // goes on at once and starts the second Inner, which waits for frame 2; no frame is lost
    // between the end of a nested routine and its caller.
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end@1",
                                               "outer-resumed@1", "inner-begin", "inner-end@2",
                                               "outer-end"}));
}

TEST_F(CoroutineTest, StoppingAnOuterRoutineStopsTheNestedOne) {
    auto handle = runner->StartCoroutine(Outer(steps));
    // The handle names the outer routine, yet the one waiting at this moment is the nested Inner;
    // stopping must reach down to it, or inner-end would be noted in frame 1.
    runner->StopCoroutine(handle);
    h.Step(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    EXPECT_FALSE(Routines::IsRunning(handle));
}

// A nested routine that stops its own routine ends the caller with it: the caller never runs past
// its co_await, whatever stopped the routine.
TEST_F(CoroutineTest, CallerDoesNotGoOnPastANestedRoutineThatStoppedIt) {
    struct Case {
        const char* name;
        // Called from within the nested routine, with the component that owns the whole chain.
        std::function<void(Runner*)> stop;
    };
    const std::vector<Case> cases{
        {"exception", [](Runner*) { throw std::runtime_error("nested failed"); }},
        {"deactivating the owner", [](Runner* r) { r->gameObject()->SetActive(false); }},
        {"destroying the owner", [](Runner* r) { Object::Destroy(r->gameObject()); }},
        {"StopAllCoroutines", [](Runner* r) { r->StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh owner for each case, since some of the cases deactivate or destroy it.
        Runner* owner = GameObject::Create("owner")->AddComponent<Runner>();
        std::vector<std::string> seen;
        auto nested = [&]() -> Coroutine {
            seen.push_back("nested");
            c.stop(owner);
            // The nested routine ends without ever waiting, so its caller would go on immediately
            // if the stop were not noticed at this point.
            co_return;
        };
        auto caller = [&]() -> Coroutine {
            // Waits once first, so that the stop happens during a resume in a frame and not inside
            // StartCoroutine.
            co_await NextFrame{};
            co_await nested();
            seen.push_back("caller went on");
            co_await NextFrame{};
            seen.push_back("caller resumed later");
        };
        owner->StartCoroutine(caller());
        // Three frames are enough to show a caller that resumes late, not only one that runs on at
        // once.
        h.Step(3);
        EXPECT_EQ(seen, std::vector<std::string>{"nested"});
        EXPECT_EQ(Routines::runningCount(), 0u);
    }
    // Only the exception case leaves a message; it is looked up once, after the loop.
    EXPECT_TRUE(h.Logged("nested failed"));
}

TEST_F(CoroutineTest, FixedStepAndPredicateWaits) {
    int fixedResumes = 0;
    auto fixed = [&]() -> Coroutine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate{};
            ++fixedResumes;
        }
    };
    bool flag = false;
    std::vector<std::string> order;
    auto until = [&]() -> Coroutine {
        // The predicate holds flag by reference and is asked again as frames pass, so the test can
        // change flag between steps.
        co_await WaitUntil([&] { return flag; });
        order.push_back("until");
        co_await WaitWhile([&] { return flag; });
        order.push_back("while");
    };
    runner->StartCoroutine(fixed());
    runner->StartCoroutine(until());
    h.Step(1, 0.01f);  // no fixed step in this frame
    EXPECT_EQ(fixedResumes, 0);
    // The fixed step is 0.02 s: 0.01 s from the frame before plus 0.03 s make 0.04 s. A routine
    // waiting for fixed updates resumes after each step, so twice in this one frame.
    h.Step(1, 0.03f);  // 0.04 s accumulated: two fixed steps
    EXPECT_EQ(fixedResumes, 2);
    flag = true;
    h.Step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"until"}));
    flag = false;
    h.Step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"until", "while"}));
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsRefused) {
    runner->gameObject()->SetActive(false);
    auto handle = runner->StartCoroutine(WaitThenNote(steps, 0.0f));
    // A refused start gives an empty handle, and the body does not run even to its first wait, so
    // "begin" is missing too.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(
        h.Logged("Coroutine couldn't be started because the game object 'runner' is inactive!"));
}

TEST_F(CoroutineTest, ExceptionEndsTheRoutineAndIsLogged) {
    auto throwing = [&]() -> Coroutine {
        // Throws only after a wait, so the exception comes out of a frame's resume and not out of
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    runner->StartCoroutine(throwing());
    h.Step(2);
    EXPECT_TRUE(h.Logged("boom"));
    EXPECT_EQ(Routines::runningCount(), 0u);
}

// ---------------------------------------------------------------------------------------------

TEST(TimeTest, DeltasAreCappedAndFixedStepsBounded) {
    EngineHarness h;
    struct FixedCounter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();

    h.Step(60, 1.0f / 60.0f);
    EXPECT_EQ(counter->steps, 50) << "one second of 60 fps frames is 50 physics steps";
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);

    counter->steps = 0;
    h.Step(1, 2.0f);  // a two-second stall
    // The 2 s frame is capped to 0.1 s of scaled time, which holds 5 fixed steps of 0.02 s; the
    // unscaled delta keeps the full 2 s.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    EXPECT_EQ(counter->steps, 5);
    // A frame with no time of its own would run the missing 1.9 s of steps if the stall had left
    // them in the accumulator.
    h.Step(1, 0.0f);
    EXPECT_EQ(counter->steps, 5) << "no backlog carried over from the stall";

    counter->steps = 0;
    Time::SetTimeScale(0.0f);
    const float frozen = Time::time();
    const float real = Time::realtimeSinceStartup();
    h.Step(10, 0.05f);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_EQ(Time::time(), frozen);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // Ten frames of 0.05 s add 0.5 s of real time although scaled time stood still.
    EXPECT_NEAR(Time::realtimeSinceStartup(), real + 0.5f, 1e-4f);
    // 60 + 1 + 1 + 10 frames: those without time and those at scale zero count as well.
    EXPECT_EQ(Time::frameCount(), 72);
}

TEST(TimeTest, InsideAFixedStepDeltaTimeIsTheStep) {
    EngineHarness h;
    struct Probe : Component {
        // Cannot be a real delta, so a FixedUpdate that never ran would show.
        float seen = -1.0f;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    auto* probe = GameObject::Create("p")->AddComponent<Probe>();
    // 0.05 s holds two fixed steps. Inside them deltaTime reads 0.02, and after the frame it must
    // be back at the frame's own 0.05.
    h.Step(1, 0.05f);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

}  // namespace

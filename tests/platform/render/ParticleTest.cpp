/*
 * Runs particle systems in the headless engine and checks what they emit, how particles move and
 * end, and when a system reports that it has come to rest. Systems are built by one helper that
 * switches off everything that emits or moves by itself, so each test turns on just what it
 * measures. Most tests step in frames of 0.1 s with a rate of 10 a second, which gives one
 * particle a step, so counts can be read as steps. A particle emitted during a step starts to age
 * in the next one, which shifts the expected ends by one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace {

using PS = ParticleSystem;

// Collects what the systems report: the index and position of each particle that ended, and how
// often a system stopped. The callbacks write to these members, so both must be declared before
// the harness.
class ParticleTest : public ::testing::Test {
protected:
    std::vector<std::pair<int, Vector3>> ends;  // before the harness: it outlives the shutdown
    int stops = 0;
    EngineHarness h;

    // A system set up while its object is inactive, then woken (so playOnAwake sees the setup).
    PS* Effect(const std::function<void(PS&)>& setup, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create("Effect");
        go->SetActive(false);
        // With false the child keeps its local position and rotation and takes them relative to
        // the parent.
        if (parent != nullptr) go->transform()->SetParent(parent, false);
        PS* ps = go->AddComponent<PS>();
        ps->main().playOnAwake = false;
        ps->emission().rateOverTime = 0.0f;
        ps->shape().enabled = false;
        ps->main().startSpeed = 0.0f;
        // The setup runs after the neutral values are set, so it can override any of them,
        // playOnAwake included.
        setup(*ps);
        go->SetActive(true);
        return ps;
    }
    void Listen(PS* ps) {
        ps->particleEnded.AddListener([this](int i, Vector3 p) { ends.emplace_back(i, p); });
        ps->stopped.AddListener([this] { ++stops; });
    }
};

TEST_F(ParticleTest, StartColoursArePickedInsideTheirRange) {
    const Color c(0.5f, 0.3f, 0.8f);
    struct Case {
        PS::MinMaxGradient color;
        bool spread;
    };
    // The effect tint's pair: the first colour is above the second on every channel.
    for (const Case& k : {Case{{Color(c.r + 0.05f, c.g + 0.05f, c.b + 0.05f, 1.0f),
                                Color(c.r - 0.05f, c.g - 0.05f, c.b - 0.05f, 1.0f)},
                               true},
                          Case{{c}, false}}) {
        PS* ps = Effect([&](PS& p) {
            p.main().startColor = k.color;
            p.main().startLifetime = 10.0f;
        });
        // Emitting by hand needs neither Play nor a step: the particles are there at once.
        ps->Emit(200);
        float lowest = 1.0f, highest = 0.0f;
        for (const PS::Particle& p : ps->particles()) {
            const float picked[3] = {p.startColor.r, p.startColor.g, p.startColor.b};
            const float centre[3] = {c.r, c.g, c.b};
            for (int ch = 0; ch < 3; ++ch) {
                EXPECT_NEAR(picked[ch], centre[ch], 0.05f + 1e-6f) << "channel " << ch;
            }
            EXPECT_EQ(p.startColor.a, 1.0f);
            lowest = std::min(lowest, p.startColor.r);
            highest = std::max(highest, p.startColor.r);
        }
        if (k.spread) {
            // The range is 0.1 wide, and 200 picks practically fill it. Picks stuck at one end or
            // in the middle would not spread over 0.08.
            EXPECT_GT(highest - lowest, 0.08f) << "picked across the range";
        } else {
            EXPECT_EQ(lowest, c.r);
            EXPECT_EQ(highest, c.r);
        }
    }
}

// The coin burst: every coin that ends is reported once, so the screen can credit per coin.
TEST_F(ParticleTest, EachParticleThatEndsIsReportedOnce) {
    // A burst of 20 at time zero. The cycle of 2 s is longer than the lifetime of 1 s, so the last
    // particle ends well before the system itself does.
    PS* ps = Effect([](PS& p) {
        p.main().loop = false;
        p.main().duration = 2.0f;
        p.main().startLifetime = 1.0f;
        p.emission().bursts.push_back({0.0f, 20});
    });
    // The start speed is zero, so each particle must also end at this position.
    ps->transform()->SetPosition(Vector3(1, 2, 3));
    Listen(ps);
    ps->Play();
    h.Step(1, 0.1f);
    ASSERT_EQ(ps->particleCount(), 20);
    h.Step(9, 0.1f);
    EXPECT_TRUE(ends.empty());
    h.Step(1, 0.1f);  // one second of steps after the step that emitted them
    ASSERT_EQ(ends.size(), 20u);
    std::set<int> indices;
    for (const auto& [index, position] : ends) {
        indices.insert(index);
        EXPECT_EQ(position, Vector3(1, 2, 3));
    }
    EXPECT_EQ(indices.size(), 20u);
    // Twenty different indices with 19 as the highest: each particle reports its own number, and
    // none reports twice.
    EXPECT_EQ(*indices.rbegin(), 19);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(stops, 0) << "the cycle still runs";
    // These steps run past the end of the 2 s cycle. The system stops once, and no particle is
    // reported a second time.
    h.Step(20, 0.1f);
    EXPECT_EQ(ends.size(), 20u);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StopEndsEmissionWhileLiveParticlesFinish) {
    PS* ps = Effect([](PS& p) {
        p.emission().rateOverTime = 10.0f;
        p.main().startLifetime = 1.0f;
    });
    Listen(ps);
    ps->Play();
    // One particle a step. The oldest was emitted in the first step and is 0.9 s old, so none has
    // ended yet.
    h.Step(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ends.empty());

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // After Stop a system no longer counts as playing, but it stays alive while particles are
    // left.
    EXPECT_TRUE(ps->IsAlive());
    // The five oldest reach their lifetime of 1 s, and the five youngest are still in flight. The
    // stop is reported only when the last of them has ended.
    h.Step(5, 0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(stops, 0);
    h.Step(5, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ends.size(), 10u);
    EXPECT_EQ(stops, 1);
    // A system at rest stays quiet: further steps repeat neither the ends nor the stop.
    h.Step(10, 0.1f);
    EXPECT_EQ(ends.size(), 10u);
    EXPECT_EQ(stops, 1);

    // Stopping with a clear drops the particles silently; the system comes to rest at once.
    ps->Play();
    h.Step(5, 0.1f);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    h.Step(1, 0.1f);
    // The five particles in flight were cleared and not ended, so the count stays at ten while the
    // stop is still reported.
    EXPECT_EQ(ends.size(), 10u);
    EXPECT_EQ(stops, 2);
}

TEST_F(ParticleTest, StopActionRunsWhenAOneShotEffectComesToRest) {
    for (ParticleSystemStopAction action :
         {ParticleSystemStopAction::Disable, ParticleSystemStopAction::Destroy}) {
        PS* ps = Effect([&](PS& p) {
            p.main().loop = false;
            p.main().duration = 0.5f;
            p.main().startLifetime = 0.3f;
            p.main().playOnAwake = true;
            p.main().stopAction = action;
            p.emission().bursts.push_back({0.0f, 5});
        });
        // The reference is taken while the object exists and reads as null once it is destroyed,
        // where a plain pointer would dangle.
        Ref<GameObject> go = ps->gameObject();
        stops = 0;
        Listen(ps);
        // After 0.4 s the cycle of 0.5 s is still running, so the stop action must wait even
        // though the particles live only 0.3 s.
        h.Step(4, 0.1f);
        EXPECT_TRUE(go->activeSelf());
        // At 0.6 s the cycle is over and no particles are left, so the action has run.
        h.Step(2, 0.1f);
        EXPECT_EQ(stops, 1);
        if (action == ParticleSystemStopAction::Disable) {
            EXPECT_FALSE(go->activeSelf());
        } else {
            EXPECT_EQ(go.Get(), nullptr);
        }
    }
}

TEST_F(ParticleTest, ChildrenPlayAndStopWithTheParentWhenAsked) {
    PS* parent = Effect([](PS& p) { p.emission().rateOverTime = 10.0f; });
    PS* child = Effect([](PS& p) { p.emission().rateOverTime = 10.0f; }, parent->transform());
    PS* grandchild = Effect([](PS& p) { p.emission().rateOverTime = 10.0f; }, child->transform());

    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // The parent is already playing, but the call must still reach the child and, through it, the
    // grandchild.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    h.Step(3, 0.1f);
    EXPECT_EQ(grandchild->particleCount(), 3);

    // Stopping without children halts the child alone. The parent's stop below must then reach the
    // grandchild through a child that has already stopped.
    child->Stop(false);
    EXPECT_TRUE(grandchild->isPlaying());
    parent->Stop();
    EXPECT_FALSE(grandchild->isPlaying());
    EXPECT_TRUE(parent->IsAlive()) << "particles still fly";
    // Clearing removes the particles still in flight, and with emission already over nothing keeps
    // the system alive.
    parent->Clear();
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleTest, ParticlesMoveByTheirVelocityInTheirSimulationSpace) {
    for (auto space :
         {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        PS* ps = Effect([&](PS& p) {
            p.main().simulationSpace = space;
            p.main().startSpeed = 5.0f;
            p.main().startLifetime = 10.0f;
        });
        ps->transform()->SetEulerAngles(Vector3(0, 90, 0));  // forward is +x
        ps->Emit(1);
        h.Step(10, 0.1f);
        const PS::Particle& p = ps->particles()[0];
        // With the shape off, particles leave along the emitter's forward axis: 5 units a second
        // for ten steps of 0.1 s is 5 units along x.
        EXPECT_NEAR(ps->WorldPosition(p).x, 5.0f, 1e-4f);
        // Moving the emitter carries local particles along and leaves world ones behind.
        ps->transform()->SetPosition(Vector3(0, 0, 7));
        const float z = ps->WorldPosition(ps->particles()[0]).z;
        // The emitter moved by 7 along z, so a local particle is now at z = 7 and a world one
        // still at 0.
        EXPECT_NEAR(z, space == ParticleSystemSimulationSpace::Local ? 7.0f : 0.0f, 1e-4f);
    }

    PS* falling = Effect([](PS& p) {
        p.main().gravityModifier = 1.0f;
        p.main().startLifetime = 10.0f;
        p.main().simulationSpace = ParticleSystemSimulationSpace::World;
    });
    falling->Emit(1);
    h.Step(10, 0.1f);
    // After 1 s the speed is the full 9.81.
    EXPECT_NEAR(falling->particles()[0].velocity.y, -9.81f, 1e-4f);
    // The exact fall would be 4.9 units. Adding it up in ten steps gives about 4.4 or 5.4,
    // depending on whether position or velocity is updated first, so the bound leaves room for
    // either.
    EXPECT_LT(falling->particles()[0].position.y, -4.0f);
}

// Pooled effects are reactivated for every use: they must replay, and start from nothing.
TEST_F(ParticleTest, PlayOnAwakeReplaysOnEveryActivationAndCopiesStartFresh) {
    PS* ps = Effect([](PS& p) {
        p.main().playOnAwake = true;
        p.main().startLifetime = 5.0f;
        p.emission().bursts.push_back({0.0f, 4});
    });
    Listen(ps);
    h.Step(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->gameObject()->SetActive(false);
    // Deactivating empties the system at once, without waiting for a step.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    h.Step(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 4);

    // The copy takes over the settings but not the four live particles, and playOnAwake starts it
    // like any newly woken system.
    PS* copy = Object::Instantiate(ps);
    EXPECT_EQ(copy->particleCount(), 0);
    EXPECT_TRUE(copy->isPlaying());
    h.Step(1, 0.1f);
    EXPECT_EQ(copy->particleCount(), 4);
    EXPECT_TRUE(ends.empty()) << "disabling dropped particles silently";
}

TEST_F(ParticleTest, UnscaledSystemsRunWhileTheGameIsFrozen) {
    PS* scaled = Effect([](PS& p) { p.emission().rateOverTime = 10.0f; });
    PS* unscaled = Effect([](PS& p) {
        p.emission().rateOverTime = 10.0f;
        p.main().useUnscaledTime = true;
    });
    scaled->Play();
    unscaled->Play();
    // Both systems are already playing when time freezes, so the difference comes only from the
    // clock each one uses.
    Time::SetTimeScale(0.0f);
    h.Step(5, 0.1f);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 5);
}

TEST_F(ParticleTest, SystemsStepOnceAFrameInEveryBoot) {
    for (int boot = 0; boot < 2; ++boot) {
        SCOPED_TRACE(boot);
        PS* a = Effect([](PS& p) { p.emission().rateOverTime = 10.0f; });
        PS* b = Effect([](PS& p) { p.emission().rateOverTime = 10.0f; });
        a->Play();
        b->Play();
        h.Step(3, 0.1f);
        // If each system stepped all of them, two systems would give 6 particles here and not 3.
        EXPECT_EQ(a->particleCount(), 3) << "stepped once a frame, however many systems";
        EXPECT_EQ(b->particleCount(), 3);
        // Restarting ends one boot and begins the next, so the second pass would show a step that
        // was registered twice or lost on the way. The systems are created anew on each pass
        // because the old ones do not outlive the boot.
        h.Restart();
    }
}

}  // namespace

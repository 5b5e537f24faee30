/*
 * Builds crowds of stickmen in a headless engine and checks how a crowd's visual spawns, places,
 * pulls, arms and clears them. A test changes the crowd through its brain or visual, steps frames
 * on the harness, then reads the list `_stickmans` and the stickmen's transforms, rigidbodies and
 * pools. A formation crowd gives each list slot a fixed place, while a physics crowd scatters its
 * stickmen and pulls them inwards. A physics crowd counts as spawning for about 0.3 s, so the
 * tests of pulling and shooting first wait 0.4 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/crowd/StickmanMeshAnimator.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/crowd/CrowdTestSupport.h"

namespace {

using State = AbstractStickmansBrain::BrainState;

class StickmanGroupVisualTest : public ::testing::Test {
protected:
    EngineHarness h;

    void SetUp() override {
        // Without gravity the speeds measured below come from the crowd's own pushes and no
        // stickman falls from y = 0; the fixed seed repeats the same random spawn places in every
        // run.
        Physics::SetGravity(Vector3(0.0f));
        Random::InitState(11);
    }
    // Steps whole frames of 0.02 s: one physics step each.
    void StepSeconds(float seconds, float dt = 0.02f) {
        // Rounds because the quotient of two floats can fall just short of a whole number: if 0.28
        // / 0.02 came out as 13.99999, a plain cast would run 13 frames instead of 14.
        h.Step(static_cast<int>(std::lround(seconds / dt)), dt);
    }
    static int SpawnedArrows() {
        const Pool* pool = PoolManager::FindPool(Resources::Load(CrowdTemplates::ARROW));
        return pool != nullptr ? pool->spawnedCount() : 0;
    }
};

// A formation's places belong to list slots: slot 0 is the centre, slot 1 is (1, 0, 0), slot 2 is
// (0.5, 0, 0.866). Appending the second moves nobody, but the third enters at the front, so the
// first slides from slot 0 to 1 and the second from 1 to 2.
TEST_F(StickmanGroupVisualTest, FormationCrowdGrowingOneByOneTheNewestTakesTheCentre) {
    TestCrowd crowd = MakeCrowd(1, true);
    GameObject* first = crowd.visual->_stickmans.at(0).Get();
    ExpectNear(first->transform()->localPosition(), {0, 0, 0});
    EXPECT_EQ(first->transform()->parent(), crowd.visual->transform());
    EXPECT_EQ(first->layer(), 8);

    crowd.brain->UpdateStickmanNumber(1, true);  // appended
    GameObject* second = crowd.visual->_stickmans.at(1).Get();
    ExpectNear(second->transform()->localPosition(), {1, 0, 0});

    crowd.brain->UpdateStickmanNumber(1, true);  // from the third on: at the front
    ASSERT_EQ(crowd.visual->GetVisibleStickmanCount(), 3);
    GameObject* third = crowd.visual->_stickmans.at(0).Get();
    EXPECT_EQ(crowd.visual->_stickmans.at(1).Get(), first);
    EXPECT_EQ(crowd.visual->_stickmans.at(2).Get(), second);
    ExpectNear(third->transform()->localPosition(), {0, 0, 0});
    ExpectNear(first->transform()->localPosition(), {1, 0, 0});
    ExpectNear(second->transform()->localPosition(), {0.5f, 0, 0.8660254f});

    // A lower count never removes stickmen.
    crowd.brain->UpdateStickmanNumber(2, true);
    // A copy, so it keeps the old order whatever happens to the list. The visual is then asked for
    // 3 and the brain for 5 - 2 = 3.
    const std::deque<Ref<GameObject>> five = crowd.visual->_stickmans;
    crowd.visual->UpdateGroupNumber(3, true);
    crowd.brain->UpdateStickmanNumber(-2, true);
    EXPECT_EQ(crowd.visual->_stickmans.size(), 5u);
    for (size_t i = 0; i < five.size(); ++i)
        EXPECT_EQ(crowd.visual->_stickmans[i].Get(), five[i].Get());
}

TEST_F(StickmanGroupVisualTest,
       PhysicsCrowdSpawnsNearTheCentreAndAnimatesGrowthOnlyOnceItHasStickmen) {
    TestCrowd crowd = MakeCrowd(10, false, {0, 0, 0}, true);
    ASSERT_EQ(crowd.visual->GetVisibleStickmanCount(), 10);
    // The list runs newest first: the two oldest started at the centre, the rest within 1.
    const auto& stickmans = crowd.visual->_stickmans;
    int offCentre = 0;
    for (size_t i = 0; i < stickmans.size(); ++i) {
        const Vector3 p = stickmans[i]->transform()->localPosition();
        EXPECT_LE(std::hypot(p.x, p.z), 1.0f + 1e-5f);
        EXPECT_EQ(p.y, 0.0f);
        if (i >= 8) ExpectNear(p, {0, 0, 0});
        if (glm::length(p) > 1e-3f) ++offCentre;
        EXPECT_EQ(stickmans[i]->transform()->localScale(), Vector3(1.0f)) << "no growth from 0";
    }
    EXPECT_GE(offCentre, 7);

    EXPECT_TRUE(crowd.visual->isSpawnningStickmans);
    // The end of spawning is caught between two frames: after 14 frames (0.28 s) the flag still
    // stands, after 16 (0.32 s) it has dropped.
    StepSeconds(0.28f);
    EXPECT_TRUE(crowd.visual->isSpawnningStickmans);
    StepSeconds(0.04f);
    EXPECT_FALSE(crowd.visual->isSpawnningStickmans);

    crowd.brain->UpdateStickmanNumber(5, true);
    ASSERT_EQ(crowd.visual->GetVisibleStickmanCount(), 15);
    // `stickmans` refers to the live list, so `front()` is now one of the five newcomers. Its
    // scale is read before a frame runs, while still 0; five frames later it is full size.
    GameObject* grown = stickmans.front().Get();
    EXPECT_EQ(grown->transform()->localScale(), Vector3(0.0f));
    StepSeconds(0.1f);
    ExpectNear(grown->transform()->localScale(), Vector3(1.0f));
    ExpectNear(stickmans.back()->transform()->localScale(), Vector3(1.0f));
}

TEST_F(StickmanGroupVisualTest, PhysicsSpawnsAtMost201AFrameAndAGateMeanwhileAddsOnlyItsOwn) {
    TestCrowd crowd = MakeCrowd(1, false, {0, 0, 0}, true);
    StepSeconds(0.4f);
    // A frame spawns at most 201, and the first batch comes within the call itself: 1 + 201 = 202,
    // then 403 after a frame, which leaves 500 - 402 = 98 to come.
    crowd.brain->UpdateStickmanNumber(500, true);
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 202);
    h.Step(1, 0.02f);
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 403);
    // While a spawn is running the call adds nobody at once; its ten come with the next frame: 403
    // + 98 + 10 = 511. If the gate asked for the whole gap to the brain's number, 108, on top of
    // the 98 owed, the crowd would end at 609.
    crowd.brain->UpdateStickmanNumber(10, true);  // the spawn still owes 98
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 403);
    h.Step(1, 0.02f);
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 511);
    h.Step(3, 0.02f);
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 511);
    EXPECT_EQ(crowd.brain->GetNumberOfStickman(), 511);
    EXPECT_TRUE(crowd.visual->isSpawnningStickmans);
    StepSeconds(0.3f);
    EXPECT_FALSE(crowd.visual->isSpawnningStickmans);
}

TEST_F(StickmanGroupVisualTest, PullHandlesSlicesOf70AndEndsTheStepAtTheWrap) {
    TestCrowd crowd = MakeCrowd(100, false, {0, 0, 0}, true);
    StepSeconds(0.4f);
    ASSERT_FALSE(crowd.visual->isSpawnningStickmans);
    // Spread on a circle of radius 30, apart and at rest.
    const auto& stickmans = crowd.visual->_stickmans;
    for (size_t i = 0; i < stickmans.size(); ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 100.0f;
        stickmans[i]->transform()->SetLocalPosition(
            {30 * std::cos(angle), 0, 30 * std::sin(angle)});
        stickmans[i]->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f));
    }
    auto speed = [&](size_t i) {
        return glm::length(stickmans[i]->GetComponent<Rigidbody>()->velocity());
    };
    crowd.visual->_controllingStickmanIndex = 0;

    h.Step(1, 0.02f);
    EXPECT_GT(speed(0), 10.0f);
    EXPECT_GT(speed(69), 10.0f);
    EXPECT_EQ(speed(70), 0.0f);
    EXPECT_EQ(speed(99), 0.0f);
    EXPECT_EQ(crowd.visual->_controllingStickmanIndex, 70);
    // Pulled towards the centre.
    const Vector3 v = stickmans[0]->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(glm::dot(v, stickmans[0]->transform()->position()), 0.0f);

    const float firstSliceSpeed = speed(0);
    // Only 30 stickmen are left, 70 to 99, though a slice has room for 70. The step stops there
    // instead of taking 40 more from the front, so stickman 0 gains no speed and the index returns
    // to 0.
    h.Step(1, 0.02f);
    EXPECT_GT(speed(70), 10.0f);
    EXPECT_GT(speed(99), 10.0f);
    EXPECT_LE(speed(0), firstSliceSpeed) << "the step ended at the wrap";
    EXPECT_EQ(crowd.visual->_controllingStickmanIndex, 0);

    // Once the end of the level takes the stickmen over, nothing pulls them any more.
    for (const Ref<GameObject>& s : stickmans)
        s->GetComponent<Rigidbody>()->SetVelocity(Vector3(0.0f));
    crowd.visual->StopControllingGroup();
    // The index stands at 0, so two steps would make one full pass over all 100 stickmen; a single
    // step would prove nothing about those from 70 on.
    h.Step(2, 0.02f);
    for (size_t i = 0; i < stickmans.size(); ++i)
        EXPECT_EQ(speed(i), 0.0f) << i;
}

TEST_F(StickmanGroupVisualTest, ContactFightersAccelerateAtTheTargetAt150) {
    TestCrowd player = MakeCrowd(1, false, {0, 0, 0}, true);
    TestCrowd enemy = MakeCrowd(3, true, {0, 0, 20});
    enemy.brain->Attack(player.brain);
    enemy.visual->SetGroupAttack(player.brain, 6, false, 0, 1.0f);
    // One step only: the enemies start 20 units away, so no contact has disturbed their speed yet,
    // which should be 150 * 0.02 = 3 units a second.
    h.Step(1, 0.02f);
    for (size_t i = 0; i < 3; ++i) {
        const Vector3 v = enemy.Stickman(i)->GetComponent<Rigidbody>()->velocity();
        const Vector3 toTarget = glm::normalize(player.visual->GetAttackTarget() -
                                                enemy.Stickman(i)->transform()->position());
        // The dot product of two unit vectors is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(glm::normalize(v), toTarget), 1.0f, 1e-3f);
        EXPECT_NEAR(glm::length(v), 150.0f * 0.02f, 0.2f);  // less a little drag
    }
}

TEST_F(StickmanGroupVisualTest, VolleysOf100ArrowsLeaveAs40And40And20Every05Seconds) {
    TestCrowd crowd = MakeCrowd(100, false, {0, 0, 0}, true);
    StepSeconds(0.4f);
    crowd.brain->_isRange = true;
    crowd.brain->Attack(nullptr);
    crowd.visual->SetGroupAttack(nullptr, 8, true, 0, 0.2f);  // 0.2 s is below the 0.5 s floor
    EXPECT_EQ(crowd.visual->_timePerAttack, 0.5f);
    EXPECT_EQ(crowd.visual->_numberOfArrows, 100);

    struct Release {
        float time;
        int arrows;
    };
    std::vector<Release> releases;
    int seen = 0;
    const float start = Time::time();
    // 70 frames of 0.01 s cover 0.7 s: enough for the volleys at 0 and 0.5 s, and over before a
    // third at 1 s.
    for (int frame = 0; frame < 70; ++frame) {
        h.Step(1, 0.01f);
        const int now = SpawnedArrows();
        // An entry is any change in the pool's count, so an arrow returning in this time would add
        // a negative entry and fail the check for six.
        if (now != seen) releases.push_back({Time::time() - start, now - seen});
        seen = now;
    }
    ASSERT_EQ(releases.size(), 6u);
    const float t0 = releases[0].time;
    // Times count from the first release. A hundred arrows split into 40, 40 and 20, 0.05 s apart,
    // and the second volley starts 0.5 s after the first began, not after it ended.
    const Release expected[] = {{0, 40},    {0.05f, 40}, {0.1f, 20},
                                {0.5f, 40}, {0.55f, 40}, {0.6f, 20}};
    for (size_t i = 0; i < releases.size(); ++i) {
        EXPECT_EQ(releases[i].arrows, expected[i].arrows) << i;
        EXPECT_NEAR(releases[i].time - t0, expected[i].time, 0.011f) << i;
    }
    EXPECT_LT(t0, 0.025f) << "the first volley of a visual comes at once";
}

TEST_F(StickmanGroupVisualTest, AVolleyStopsOnceTheCrowdIsNoLongerRanged) {
    TestCrowd crowd = MakeCrowd(100, false, {0, 0, 0}, true);
    StepSeconds(0.4f);
    crowd.brain->_isRange = true;
    crowd.brain->Attack(nullptr);
    // The 5 s interval keeps a second volley out of the test. The 60 arrows still to come would
    // leave within 0.1 s, so 0.2 s without a new one shows they were dropped.
    crowd.visual->SetGroupAttack(nullptr, 8, true, 0, 5.0f);
    h.Step(1, 0.02f);
    ASSERT_EQ(SpawnedArrows(), 40);
    crowd.brain->_isRange = false;
    StepSeconds(0.2f);
    EXPECT_EQ(SpawnedArrows(), 40);
}

TEST_F(StickmanGroupVisualTest, SetGroupAttackArmsOnlyFormationStickmenAndCountsArrowsNow) {
    TestCrowd player = MakeCrowd(2, false, {0, 0, 0}, true);
    TestCrowd archers = MakeCrowd(3, true, {0, 0, 10});
    archers.visual->SetGroupAttack(player.brain, 6, true, 0, 20.0f);
    EXPECT_EQ(archers.visual->_timePerAttack, 10.0f);
    EXPECT_EQ(archers.visual->_attackingLayer, 6);
    for (size_t i = 0; i < 3; ++i) {
        SingleStickmanController* s = archers.Stickman(i);
        EXPECT_TRUE(s->_isImpactEnable);
        EXPECT_EQ(s->_impactLayer, 6);
        EXPECT_FALSE(s->_isLethal) << "archers are harmless on contact";
        EXPECT_FALSE(s->GetComponent<Rigidbody>()->isKinematic());
    }
    archers.brain->UpdateStickmanNumber(2, true);
    EXPECT_EQ(archers.visual->_numberOfArrows, 3) << "counted when the fight began";

    player.visual->SetGroupAttack(archers.brain, 8, false, 0, 1.0f);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(player.Stickman(i)->_isImpactEnable);
}

// A formation crowd's stickmen run at a physics crowd's and kill on contact, one for one; archers
// switched back to contact fighting stay harmless until they return to the pool.
TEST_F(StickmanGroupVisualTest, ContactCostsEachSideOneUnlessTheAttackerIsAnArcher) {
    struct Case {
        const char* name;
        bool wasArcher;
        int playersLeft;
    };
    for (const Case c : {Case{"lethal", false, 0}, Case{"former archer", true, 1}}) {
        SCOPED_TRACE(c.name);
        TestCrowd player = MakeCrowd(1, false, {0, 0, 0}, true);
        TestCrowd enemy = MakeCrowd(1, true, {0, 0, 4});
        enemy.brain->Attack(player.brain);
        // The ranged attack takes lethality from the stickman, and the contact attack that follows
        // does not give it back, so the player's stickman survives the hit.
        if (c.wasArcher) enemy.visual->SetGroupAttack(player.brain, 6, true, 0, 10.0f);
        enemy.visual->SetGroupAttack(player.brain, 6, false, 0, 0.0f);
        // The attacker is spent on contact in both cases, so its crowd reaching 0 marks the hit.
        // The extra 0.2 s gives a second removal time to show in the counts.
        ASSERT_TRUE(
            h.RunUntil([&] { return enemy.brain->GetNumberOfStickman() == 0; }, 200, 0.02f));
        StepSeconds(0.2f);
        EXPECT_EQ(enemy.brain->removedCount, 1);
        EXPECT_EQ(player.brain->GetNumberOfStickman(), c.playersLeft);
        EXPECT_EQ(player.brain->removedCount, 1 - c.playersLeft);
        // The next case puts its crowds at the same places, so these two have to be gone before it
        // starts.
        Object::Destroy(player.root);
        Object::Destroy(enemy.root);
        h.Step(1, 0.02f);
    }
}

TEST_F(StickmanGroupVisualTest, AttackTargetIsTheMeanOfTheStickmenFromTwoOn) {
    TestCrowd single = MakeCrowd(1, true, {5, 0, 5});
    // One stickman alone does not shift the target: it now stands at (8, 0, 5) in the world, yet
    // the crowd's own place (5, 0, 5) is the one aimed at.
    single.Stickman(0)->transform()->SetLocalPosition({3, 0, 0});
    ExpectNear(single.visual->GetAttackTarget(), {5, 0, 5});

    TestCrowd three = MakeCrowd(3, true, {0, 0, 10});
    // The formation of three: the centre, (1, 0, 0) and (0.5, 0, 0.866).
    ExpectNear(three.visual->GetAttackTarget(), {0.5f, 0, 10 + 0.8660254f / 3});
    ExpectNear(three.brain->GetGroupPosForAttack(), three.visual->GetAttackTarget());
}

TEST_F(StickmanGroupVisualTest, StickmenFollowTheBrainsStateAndWeapon) {
    TestCrowd crowd = MakeCrowd(2, true);
    auto animation = [&](size_t i) {
        return crowd.Stickman(i)->GetComponentInChildren<StickmanMeshAnimator>()->_currentState;
    };
    EXPECT_EQ(animation(0), AnimationList::Idle);
    crowd.brain->StartGroupMoving();
    crowd.visual->SetGroupMoving();
    EXPECT_EQ(animation(1), AnimationList::Running);
    crowd.visual->SetGroupStickmanType(true);  // the bow shows at once
    EXPECT_EQ(animation(0), AnimationList::RunningBow);
    crowd.brain->UpdateStickmanNumber(1, true);  // a newcomer takes the state's animation
    EXPECT_EQ(crowd.visual->_stickmans.front()
                  ->GetComponentInChildren<StickmanMeshAnimator>()
                  ->_currentState,
              AnimationList::RunningBow);
    crowd.brain->SetGroupIdle();
    EXPECT_EQ(animation(1), AnimationList::IdleBow);
}

TEST_F(StickmanGroupVisualTest, ClearGroupReturnsEveryStickmanAndSetGroupDieIsAnError) {
    TestCrowd crowd = MakeCrowd(4, true);
    // The pool is looked up by the crowd's own template, so its count shows that the four were
    // handed back and not just dropped from the list.
    const Pool* pool = PoolManager::FindPool(crowd.visual->_stickmanTemplate.Get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->spawnedCount(), 4);
    crowd.visual->ClearGroup();
    EXPECT_EQ(pool->spawnedCount(), 0);
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 0);

    crowd.visual->SetGroupDie();
    EXPECT_TRUE(h.Logged("SetGroupDie is not implemented"));
}

}  // namespace

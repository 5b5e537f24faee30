/*
 * Kills, drops, hops and throws single stickmen in real crowds and checks what the crowd hears of
 * it. A death marks the stickman at once, but the brain's count and the return to the pool follow
 * only when its motion has run, so the tests step the engine between cause and check. Several of
 * them hold to one report per death, whatever the causes. Gravity is off and the random seed fixed
 * before each test, so motion and draws repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/crowd/StickmanMeshAnimator.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/crowd/CrowdTestSupport.h"

namespace {

class SingleStickmanControllerTest : public ::testing::Test {
protected:
    EngineHarness h;

    void SetUp() override {
        // Without gravity a physics stickman changes height only through the motion under test.
        Physics::SetGravity(Vector3(0.0f));
        Random::InitState(5);
    }
    void StepSeconds(float seconds) {
        // Rounded, not cut off: a quotient such as 0.1f / 0.02f may land just under 5, and
        // truncation would then lose a step.
        h.Step(static_cast<int>(std::lround(seconds / 0.02f)), 0.02f);
    }
    static int Spawned(const char* templatePath) {
        const Pool* pool = PoolManager::FindPool(Resources::Load(templatePath));
        return pool != nullptr ? pool->spawnedCount() : 0;
    }
    static GameObject* MakeGround() {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(3);
        // A box 1 high centred at -0.5 has its top at y = 0, the height the crowds are made at.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return ground;
    }
};

TEST_F(SingleStickmanControllerTest, DeathPlaysItsEffectsThenReportsAndReturnsToThePoolReset) {
    TestCrowd crowd = MakeCrowd(2, true, {0, 0, 5});
    SingleStickmanController* s = crowd.Stickman(0);
    GameObject* go = s->gameObject();
    const Vector3 at = go->transform()->position();
    // Moves lethality, impact and rotation off their fresh state, so the checks after the return
    // show a real reset and not untouched defaults.
    s->SetAllowForImpactEnable(6);
    s->RemoveStickmanDamage();
    go->transform()->SetLocalEulerAngles({0, 90, 0});

    s->SetStickmanDie(true);
    EXPECT_TRUE(s->GetDieStatus());
    EXPECT_EQ(Spawned(CrowdTemplates::ENEMY_UNIT_DEATH_EFFECT), 1);
    GameObject* effect = GameObject::Find("EnemyUnitDeathEffect(Clone)");
    ASSERT_NE(effect, nullptr);
    ExpectNear(effect->transform()->position(), at + Vector3(0, 1.3f, 0));
    EXPECT_EQ(crowd.brain->GetNumberOfStickman(), 2) << "reported only when the punch ends";

    h.Step(5, 0.02f);  // the 0.08 s punch
    EXPECT_EQ(crowd.brain->removedCount, 1);
    EXPECT_EQ(crowd.brain->GetNumberOfStickman(), 1);
    EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 1);
    EXPECT_FALSE(PoolManager::IsSpawned(go));
    EXPECT_FALSE(s->GetDieStatus());
    EXPECT_TRUE(s->_isLethal);
    EXPECT_FALSE(s->_isImpactEnable);
    EXPECT_LT(Math::Angle(go->transform()->localRotation(), Math::Identity()), 0.01f);
    EXPECT_TRUE(s->_stickmanCollider->enabled());

    StepSeconds(1.5f);
    EXPECT_EQ(Spawned(CrowdTemplates::ENEMY_UNIT_DEATH_EFFECT), 0);
}

TEST_F(SingleStickmanControllerTest, AboutOneDeathInFiveLeavesBlood) {
    TestCrowd crowd = MakeCrowd(200, true);
    for (size_t i = 0; i < 200; ++i)
        crowd.Stickman(i)->SetStickmanDie(true);
    // The whole crowd dies before the first step, so no blood pool has gone back when they are
    // counted.
    const int blood = Spawned(CrowdTemplates::ENEMY_BLOOD_POOL_EFFECT);
    // One in five of 200 is 40, with a standard deviation of about 5.7; the bounds lie more than
    // three of those away on either side.
    EXPECT_GT(blood, 20);
    EXPECT_LT(blood, 65);
    StepSeconds(0.1f);
    EXPECT_EQ(crowd.brain->removedCount, 200);
    StepSeconds(3.0f);
    EXPECT_EQ(Spawned(CrowdTemplates::ENEMY_BLOOD_POOL_EFFECT), 0);
}

TEST_F(SingleStickmanControllerTest, AStickmanKilledByTwoCausesInOneStepReportsOnce) {
    using Cause = std::function<void(SingleStickmanController&)>;
    const Cause hit = [](SingleStickmanController& s) { s.SetStickmanDie(true); };
    const Cause fall = [](SingleStickmanController& s) { s.SetStickmanDie(false); };
    const Cause boss = [](SingleStickmanController& s) { s.AttackByBoss(); };
    const Cause ledge = [](SingleStickmanController& s) { s.Fall(); };
    struct Case {
        const char* name;
        Cause first, second;
    };
    const std::vector<Case> cases = {
        {"two hits", hit, hit},
        {"fallen, then hit", fall, hit},
        {"the boss, then a hit", boss, hit},
        {"hit, then over the edge", hit, ledge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCrowd crowd = MakeCrowd(3, true);
        SingleStickmanController* s = crowd.Stickman(1);
        c.first(*s);
        // No step runs in between, so the second cause meets a stickman still dying from the
        // first.
        c.second(*s);
        StepSeconds(2.0f);
        EXPECT_EQ(crowd.brain->removedCount, 1);
        EXPECT_EQ(crowd.brain->GetNumberOfStickman(), 2);
        EXPECT_EQ(crowd.visual->GetVisibleStickmanCount(), 2);
        Object::Destroy(crowd.root);
        h.Step(1, 0.02f);
    }
}

TEST_F(SingleStickmanControllerTest, OnlyAnUngroundedStickmanThatIsNotJumpingFalls) {
    struct Case {
        const char* name;
        bool ground;
        bool jumping;
        bool falls;
    };
    for (const Case c : {Case{"grounded", true, false, false}, Case{"jumping", false, true, false},
                         Case{"over the edge", false, false, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* ground = c.ground ? MakeGround() : nullptr;
        TestCrowd crowd = MakeCrowd(2, false, {0, 0, 0}, true);
        SingleStickmanController* s = crowd.Stickman(0);
        const Vector3 start = s->transform()->position();
        if (c.jumping) s->Jump();
        // A jumping stickman counts as grounded though nothing is under it, and Fall then leaves
        // it in the crowd.
        EXPECT_EQ(s->CheckIfGrounded(), !c.falls);
        s->Fall();
        // A real fall takes the stickman out of the crowd's hierarchy at once, before the brain
        // hears of it.
        EXPECT_EQ(s->transform()->parent() == nullptr, c.falls);
        StepSeconds(0.2f);
        if (c.falls) {
            const float y = s->transform()->position().y;  // halfway through the 4-unit drop
            EXPECT_LT(y, start.y - 1.0f);
            EXPECT_GT(y, start.y - 4.0f);
        }
        StepSeconds(0.3f);
        EXPECT_EQ(crowd.brain->removedCount, c.falls ? 1 : 0);
        EXPECT_EQ(Spawned(CrowdTemplates::UNIT_DEATH_EFFECT), 0) << "a fall has no effects";
        Object::Destroy(crowd.root);
        if (ground != nullptr) Object::Destroy(ground);
        StepSeconds(1.0f);
    }
}

TEST_F(SingleStickmanControllerTest, AJumpIsAOneSecondHopInPlace) {
    TestCrowd crowd = MakeCrowd(1, true);
    SingleStickmanController* s = crowd.Stickman(0);
    s->Jump();
    EXPECT_TRUE(s->_isJumping);
    StepSeconds(0.5f);
    EXPECT_GT(s->transform()->localPosition().y, 3.0f);  // power 5, eased
    // 25 steps and then 26 make 1.02 s, one step past the end of the hop.
    StepSeconds(0.52f);
    EXPECT_FALSE(s->_isJumping);
    ExpectNear(s->transform()->localPosition(), {0, 0, 0});

    s->SetStickmanDie(true);
    s->Jump();  // the dead do not jump
    EXPECT_FALSE(s->_isJumping);
}

TEST_F(SingleStickmanControllerTest, TheBossThrowsOneInTenBackAndItComesBackUpright) {
    // A seed whose first draw picks the throw.
    uint32_t seed = 1;
    // Ends quickly, as about one seed in ten has a first draw below 0.1.
    for (;; ++seed) {
        Random::InitState(seed);
        if (Random::value() < 0.1f) break;
    }
    TestCrowd crowd = MakeCrowd(2, false, {0, 0, 10}, true);
    SingleStickmanController* s = crowd.Stickman(0);
    StickmanMeshAnimator* animator = s->GetComponentInChildren<StickmanMeshAnimator>();
    const Quaternion upright = animator->transform()->localRotation();
    const Vector3 start = s->transform()->position();
    // Seeded again here because building the crowd may have used up draws; the throw must get the
    // first one.
    Random::InitState(seed);
    s->AttackByBoss();
    EXPECT_TRUE(s->GetDieStatus());
    // In flight a disabled collider makes no contacts and a kinematic body is not pushed by
    // forces, so physics cannot disturb the throw.
    EXPECT_FALSE(s->_stickmanCollider->enabled());
    EXPECT_TRUE(s->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(animator->_currentState, AnimationList::BossHit);

    // The death effect appears on landing, so its first spawn marks the end of the flight.
    ASSERT_TRUE(
        h.RunUntil([&] { return Spawned(CrowdTemplates::UNIT_DEATH_EFFECT) == 1; }, 100, 0.02f));
    // Landed about 5.5 behind, within 2 of that.
    const Vector3 landed = GameObject::Find("UnitDeathEffect(Clone)")->transform()->position();
    // For a start at z = 10 the circle's centre is z = 4.5, so a straight throw may land from z =
    // 2.5 to 6.5; the last 0.001 is for rounding.
    EXPECT_LE(std::hypot(landed.x - start.x, landed.z - (start.z - 5.5f)), 2.0f + 1e-3f);
    EXPECT_GT(Math::Angle(animator->transform()->localRotation(), upright), 45.0f);

    h.Step(5, 0.02f);
    EXPECT_EQ(crowd.brain->removedCount, 1);
    EXPECT_TRUE(s->_stickmanCollider->enabled());
    EXPECT_LT(Math::Angle(animator->transform()->localRotation(), upright), 0.01f);

    crowd.brain->UpdateStickmanNumber(1, true);  // the pool hands the same one back
    EXPECT_EQ(crowd.visual->_stickmans.front().Get(), s->gameObject());
    // A reused stickman must answer to physics again, or the throw's kinematic flag would carry
    // over into its next life.
    EXPECT_FALSE(s->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(SingleStickmanControllerTest, AStickmanPutAwayWhileDyingNeverReportsLate) {
    TestCrowd crowd = MakeCrowd(3, true);
    SingleStickmanController* s = crowd.Stickman(0);
    s->SetStickmanDie(true);
    crowd.visual->ClearGroup();
    // Clearing the group ends the dying state at once; the punch's pending report has to go with
    // it, or it would remove a stickman already put away.
    EXPECT_FALSE(s->GetDieStatus());
    StepSeconds(0.2f);
    EXPECT_EQ(crowd.brain->removedCount, 0);
    EXPECT_FALSE(h.Logged("already"));
}

}  // namespace

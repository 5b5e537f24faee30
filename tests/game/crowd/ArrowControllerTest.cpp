/*
 * Launches arrows from the pool and follows them through homing, hits and their return. An arrow
 * with a target steers to a point near it at 65 units a second and then flies straight on; one
 * without a target flies straight at 120. An arrow's end is read from the pool's count of spawned
 * objects and a kill from the crowd's brain, so the two are checked apart. Cases that share a test
 * let old arrows run out first, because a leftover would spoil the next count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/crowd/ArrowController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/game/crowd/CrowdTestSupport.h"

namespace {

class ArrowControllerTest : public ::testing::Test {
protected:
    EngineHarness h;

    void SetUp() override {
        // With no gravity to pull bodies down, positions can be compared with plain speed times
        // time.
        Physics::SetGravity(Vector3(0.0f));
        Random::InitState(3);
        CrowdTemplates::RegisterCrowdTemplates();
    }
    void StepSeconds(float seconds) {
        // Rounding matters: 1.6 / 0.02 in floats may come out just under 80, and a bare cast would
        // then lose a frame.
        h.Step(static_cast<int>(std::lround(seconds / 0.02f)), 0.02f);
    }
    // The layer passed in is the one the arrow may hit, not the one it flies on. The arrow belongs
    // to the pool, so the pointer is good until the arrow is despawned.
    static ArrowController* Launch(const Vector3& at, GameObject* target, int layer,
                                   const Quaternion& rotation = Math::Identity()) {
        GameObject* arrow =
            PoolManager::Spawn(Resources::Load(CrowdTemplates::ARROW), at, rotation);
        auto* controller = arrow->GetComponent<ArrowController>();
        controller->SetUpArrow(target, layer);
        return controller;
    }
    static int ArrowsOut() {
        return PoolManager::FindPool(Resources::Load(CrowdTemplates::ARROW))->spawnedCount();
    }
    // The arrow adds its own random offset and one unit of height. A target at (4, 0, 30) with an
    // offset of (1, 0, -2) gives an aim of (5, 1, 28).
    static Vector3 AimOf(const ArrowController& arrow, const Vector3& targetAt) {
        return targetAt + arrow._offset + Vector3(0, 1, 0);
    }
};

TEST_F(ArrowControllerTest, HomesOnAPointNearTheTargetThenFliesOnStraight) {
    // At 65 units a second a frame covers about 1.1 units at 1/60 s and 2.2 at 1/30 s. The longer
    // stride could carry an arrow past the aim point without it noticing.
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(testing::Message() << "frame time " << dt);
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({4, 0, 30});
        ArrowController* arrow = Launch({0, 1, 0}, target, 8);
        EXPECT_EQ(arrow->gameObject()->layer(), 7);  // the player's weapon layer
        EXPECT_LE(glm::length(arrow->_offset), 3.0f);
        EXPECT_EQ(arrow->_offset.y, 0.0f);
        const Vector3 aim = AimOf(*arrow, target->transform()->position());

        ASSERT_TRUE(h.RunUntil([&] { return arrow->_arrowReachTarget; }, 60, dt));
        Transform* t = arrow->transform();
        const Vector3 heading = t->forward();
        const Vector3 before = t->position();
        EXPECT_NEAR(glm::dot(heading, glm::normalize(aim - Vector3(0, 1, 0))), 1.0f, 0.05f);
        h.Step(3, dt);
        // Three frames are 3.25 units at the short frame time and 6.5 at the long one, along the
        // heading the arrow had on arrival.
        ExpectNear(t->position(), before + heading * (65.0f * 3 * dt), 1e-3f);
        ExpectNear(t->forward(), heading);
        EXPECT_GT(glm::distance(t->position(), aim), 0.8f) << "past the aim point, without turning";
        PoolManager::Despawn(arrow->gameObject());
        Object::Destroy(target);
    }
}

TEST_F(ArrowControllerTest, ADeactivatedTargetIsStillHomedOnAndAGoneOneLeavesTheArrowFlyingAt120) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 30});
    ArrowController* homing = Launch({0, 1, 0}, target, 8);
    // Two frames of homing come first, so the target is switched off in mid-flight and not before
    // the arrow has seen it.
    h.Step(2);
    target->SetActive(false);
    EXPECT_TRUE(h.RunUntil([&] { return homing->_arrowReachTarget; }, 60));

    GameObject* doomed = GameObject::Create("Doomed");
    doomed->transform()->SetPosition({0, 0, 30});
    // Launched facing along x while the target lies along z, so a heading with z near 1 must come
    // from steering.
    ArrowController* straight = Launch({0, 1, 0}, doomed, 8, Math::Euler(0, 90, 0));
    Object::Destroy(doomed);  // at the end of the frame
    h.Step(1, 0.02f);
    const Vector3 before = straight->transform()->position();
    const Vector3 heading = straight->transform()->forward();
    EXPECT_GT(heading.z, 0.9f) << "it turned towards the target while there was one";
    h.Step(1, 0.02f);
    ExpectNear(straight->transform()->position(), before + heading * (120 * 0.02f), 1e-3f);
}

TEST_F(ArrowControllerTest, ReturnsToThePoolAfterOneAndAHalfSeconds) {
    Launch({0, 1, 0}, nullptr, 8);
    // 74 frames are 1.48 s and 76 are 1.52 s. The frame at exactly 1.50 s is left out, as float
    // rounding could put it on either side.
    h.Step(74, 0.02f);
    EXPECT_EQ(ArrowsOut(), 1);
    h.Step(2, 0.02f);
    EXPECT_EQ(ArrowsOut(), 0);
}

TEST_F(ArrowControllerTest, KillsOnlyStickmenOfItsHitLayer) {
    struct Case {
        const char* name;
        bool enemy;
        bool killed;
    };
    for (const Case c : {Case{"enemy stickman", true, true}, Case{"own stickman", false, false}}) {
        SCOPED_TRACE(c.name);
        TestCrowd crowd = MakeCrowd(1, c.enemy, {0, 0, 10});
        // The arrow starts on top of the stickman, so the first physics step decides the hit and
        // flight plays no part.
        Launch(crowd.Stickman(0)->transform()->position() + Vector3(0, 1, 0), nullptr, 8);
        h.Step(1, 0.02f);
        EXPECT_EQ(ArrowsOut(), c.killed ? 0 : 1);
        h.Step(5, 0.02f);
        EXPECT_EQ(crowd.brain->removedCount, c.killed ? 1 : 0);
        Object::Destroy(crowd.root);
        // The arrow that spared its own side is still flying. Waiting past its 1.5 s life empties
        // the pool for the next case.
        StepSeconds(1.6f);
    }
}

TEST_F(ArrowControllerTest, TwoArrowsOnOneStickmanKillItOnceAndBothReturn) {
    TestCrowd crowd = MakeCrowd(2, true, {0, 0, 10});
    const Vector3 at = crowd.Stickman(0)->transform()->position() + Vector3(0, 1, 0);
    Launch(at, nullptr, 8);
    // Just 0.1 above the first, so both touch the stickman in the same step. Counting the death
    // twice would leave the brain with 0 of its 2 stickmen.
    Launch(at + Vector3(0, 0.1f, 0), nullptr, 8);
    h.Step(1, 0.02f);
    EXPECT_EQ(ArrowsOut(), 0);
    h.Step(5, 0.02f);
    EXPECT_EQ(crowd.brain->removedCount, 1);
    EXPECT_EQ(crowd.brain->GetNumberOfStickman(), 1);
}

TEST_F(ArrowControllerTest, LeavingARangerPadZoneEndsTheArrow) {
    struct Case {
        const char* name;
        int zoneLayer;
        bool ends;
    };
    for (const Case c : {Case{"ranger pad", 10, true}, Case{"other zone", 0, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* zone = GameObject::Create("Zone");
        zone->SetLayer(c.zoneLayer);
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        // It starts inside the zone, a box reaching 2 units each way from the origin, and is
        // carried 2.4 units in the first frame, so it leaves at once.
        Launch({0, 1, 0}, nullptr, 8);
        h.Step(5, 0.02f);  // out of the zone after about 2 units at 120 a second
        EXPECT_EQ(ArrowsOut(), c.ends ? 0 : 1);
        Object::Destroy(zone);
        StepSeconds(1.6f);
    }
}

}  // namespace

/*
 * Sends killing parts into small stickman crowds and counts the dead. The first test calls
 * OnTriggerEnter itself; the others move a part by tween, or place a whole obstacle, and let the
 * stepped engine find the contacts. The outcome is read from removedCount on the crowd's brain, so
 * crowds and parts have to stand in place before time is stepped. Gravity is off except where a
 * test sets it and lays a road.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stage_objects/ObstacleArt.h"
#include "game/stage_objects/ObstacleColliderController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/DOTween.h"
#include "tests/game/crowd/CrowdTestSupport.h"
#include "tests/game/stage_objects/ObstacleTestSupport.h"

namespace {

using namespace obstacle_test;

class ObstacleColliderControllerTest : public ::testing::Test {
protected:
    EngineHarness h;
    void SetUp() override { Physics::SetGravity(Vector3(0.0f)); }

    // A killing part: a 1-unit box under a kinematic body, a trigger or solid.
    static GameObject* Part(const Vector3& at, bool trigger) {
        GameObject* part = GameObject::Create("Blade");
        part->transform()->SetPosition(at);
        auto* body = part->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* box = part->AddComponent<BoxCollider>();
        box->SetIsTrigger(trigger);
        // With the part at height 0 the raised box spans heights 0.3 to 1.3.
        box->SetCenter({0.0f, 0.8f, 0.0f});
        part->AddComponent<ObstacleColliderController>();
        return part;
    }
};

TEST_F(ObstacleColliderControllerTest, APlayerStickmanDiesOnceHoweverManyPartsItTouches) {
    TestCrowd players = MakeCrowd(3, false, Vector3(0.0f));
    TestCrowd enemies = MakeCrowd(3, true, {0.0f, 0.0f, 20.0f});
    // The crate has a collider but no stickman, so a part that touches it must leave it alone.
    GameObject* crate = GameObject::Create("Crate");
    crate->SetLayer(6);
    auto* crateBox = crate->AddComponent<BoxCollider>();
    // Both parts stand far from the crowds, so the only contacts are the ones the loop hands in.
    auto* first = Part({50.0f, 0.0f, 0.0f}, true)->GetComponent<ObstacleColliderController>();
    auto* second = Part({60.0f, 0.0f, 0.0f}, true)->GetComponent<ObstacleColliderController>();

    SingleStickmanController* player = players.Stickman(1);
    SingleStickmanController* enemy = enemies.Stickman(1);
    // The same part comes twice with another between, so a second death would show whether it came
    // from a repeat or from a new part.
    for (ObstacleColliderController* part : {first, second, first}) {
        part->OnTriggerEnter(player->_stickmanCollider.Get());
        part->OnTriggerEnter(enemy->_stickmanCollider.Get());
        part->OnTriggerEnter(crateBox);
        part->OnTriggerEnter(nullptr);
    }
    // The stickman counts as dying within the call itself; the removals are counted only after
    // half a second, when a late second one would show too.
    EXPECT_TRUE(player->GetDieStatus());
    StepSeconds(h, 0.5f);
    EXPECT_EQ(players.brain->removedCount, 1);
    EXPECT_EQ(players.brain->GetNumberOfStickman(), 2);
    EXPECT_EQ(enemies.brain->removedCount, 0);
    EXPECT_FALSE(enemy->GetDieStatus());
    EXPECT_TRUE(crate->activeInHierarchy());
}

TEST_F(ObstacleColliderControllerTest, AMovingKinematicPartKillsWhatItSweepsIntoAsTriggerOrSolid) {
    for (const bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        TestCrowd crowd = MakeCrowd(1, false, Vector3(0.0f), true);
        // From 4 units aside through the stickman and on, 10 units a second.
        GameObject* part = Part({-4.0f, 0.0f, 0.0f}, trigger);
        DOMove(part->transform(), {4.0f, 0.0f, 0.0f}, 0.8f).SetEase(Ease::Linear);
        // After 0.3 s the part is at x = -4 + 3 = -1 and the front of its box at -0.5, still short
        // of the stickman at 0. By 1 s the tween has ended on the far side.
        StepSeconds(h, 0.3f);
        EXPECT_FALSE(crowd.Stickman(0)->GetDieStatus()) << "not reached yet";
        StepSeconds(h, 0.7f);
        EXPECT_EQ(crowd.brain->removedCount, 1);
        Object::Destroy(crowd.root);
        Object::Destroy(part);
        h.Step(1, kStep);
    }
}

TEST_F(ObstacleColliderControllerTest, TheSpinnersArmsSweepTheStickmenWithinTheirReachOnly) {
    ObstacleController::ObstacleSaveData data;
    data.RotationSpeed = 1.0f;
    Place("SpinningObstacle", Record(data));
    // The arms lie along x; a quarter turn brings them over z.
    TestCrowd inReach = MakeCrowd(1, false, {0.0f, 0.0f, 3.0f}, true);
    TestCrowd beyond = MakeCrowd(1, false, {0.0f, 0.0f, 6.5f}, true);
    // At speed 1 a half turn takes 2 s and eases out. After 0.4 s the arms have turned 180 * (1 -
    // 0.8 * 0.8), about 65 degrees, and after 1 s 135, so they cross the z axis between the two
    // checks.
    StepSeconds(h, 0.4f);
    EXPECT_EQ(inReach.brain->removedCount, 0);
    StepSeconds(h, 0.6f);
    EXPECT_EQ(inReach.brain->removedCount, 1);
    // Five seconds in all is more than the 4 s of a full round, so the arms have passed over the
    // farther stickman's direction more than once.
    StepSeconds(h, 4.0f);
    EXPECT_EQ(beyond.brain->removedCount, 0);
}

TEST_F(ObstacleColliderControllerTest, TheHammerSlamsDownOnTheLeftHalfWithDustAndRisesAgain) {
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    GameObject* ground = GameObject::Create("Road");
    ground->SetLayer(3);
    // The box is 1 high and centred at -0.5, which puts the road's surface at height 0, where the
    // crowds stand.
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 20.0f});
    ObstacleController::ObstacleSaveData data;
    // These pauses make a loop of 2.5 s. The checks end after about 2.4 s, before the next slam
    // could bring the head down again.
    data.TimeWaitAfterAction = 0.5f;
    data.TimeBetweenAction = 1.0f;
    ObstacleController* hammer = Place("HammerObstacle", Record(data));
    Transform* head = hammer->_model->transform()->Find("Pivot/Head");
    ASSERT_NE(head, nullptr);
    auto* dust = head->Find("Impact")->GetComponent<ParticleSystem>();
    ASSERT_NE(dust, nullptr);

    TestCrowd struck = MakeCrowd(3, false, {-1.5f, 0.0f, 0.0f}, true);
    TestCrowd spared = MakeCrowd(3, false, {2.5f, 0.0f, 0.0f}, true);
    h.Step(1, kStep);
    EXPECT_GT(head->position().y, 4.0f) << "raised";
    EXPECT_EQ(dust->particleCount(), 0);
    StepSeconds(h, 0.4f);
    // When down, the head is level with the pivot, so its height is compared with the pivot's and
    // not with 0.
    EXPECT_NEAR(head->position().y, ObstacleArt::HAMMER_PIVOT_HEIGHT, 0.05f) << "on the road";
    EXPECT_LT(head->position().x, 0.0f);
    EXPECT_GT(dust->particleCount(), 0);
    StepSeconds(h, 2.0f);  // "stop" at 1 s, risen by 1.7 s
    EXPECT_GT(head->position().y, 4.0f);
    EXPECT_EQ(struck.brain->removedCount, 3);
    EXPECT_EQ(spared.brain->removedCount, 0);
}

}  // namespace

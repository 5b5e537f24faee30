/*
 * Checks that a remote value decides which of an obstacle's model variants are active. One test
 * places the real spinner template and lets a frame run, while the other fills a controller by
 * hand and calls SetUpModel itself. Both set the remote value before the variants are chosen, and
 * the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stage_objects/ObstacleModelController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "services/analytics/RemoteConfigController.h"
#include "tests/game/stage_objects/ObstacleTestSupport.h"

namespace {

using namespace obstacle_test;

class ObstacleModelControllerTest : public ::testing::Test {
protected:
    EngineHarness h;
    // The value is set through static calls, so without this it would carry over into later tests.
    void TearDown() override { RemoteConfigController::ResetToDefaults(); }
};

TEST_F(ObstacleModelControllerTest, OnlyTheVariantsOfTheRemoteSetAreShown) {
    struct Case {
        int remote;
        std::vector<bool> shown;  // the bar (1), the cross (2), the maces (3)
    };
    // Sets are numbered from 1, so value 2 turns on entry 1 alone, while 7 matches no set and
    // leaves the three hidden.
    for (const Case& c : {Case{1, {true, false, false}}, Case{2, {false, true, false}},
                          Case{3, {false, false, true}}, Case{7, {false, false, false}}}) {
        SCOPED_TRACE("remote value " + std::to_string(c.remote));
        RemoteConfigController::SetObstacleModelSetForTesting(c.remote);
        ObstacleController* spinner = Place("SpinningObstacle");
        h.Step(1, kStep);
        const auto* variants = spinner->_model->GetComponent<ObstacleModelController>();
        ASSERT_NE(variants, nullptr);
        ASSERT_EQ(variants->_obstacleSets.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const ObstacleModelController::ObstacleSet& set = variants->_obstacleSets[i];
            EXPECT_EQ(set.SetIndex, static_cast<int>(i) + 1);
            EXPECT_EQ(set.SetModel->activeSelf(), c.shown[i]) << "set " << set.SetIndex;
        }
        Object::Destroy(spinner->gameObject());
        h.Step(1, kStep);
    }
}

TEST_F(ObstacleModelControllerTest, EverySetWithTheRemoteIndexIsShown) {
    GameObject* model = GameObject::Create("Model");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    auto* variants = model->AddComponent<ObstacleModelController>();
    // Index 2 appears twice, so a search that stops at the first match would fail on C.
    variants->_obstacleSets = {{2, a}, {1, b}, {2, c}};
    b->SetActive(false);
    RemoteConfigController::SetObstacleModelSetForTesting(2);
    variants->SetUpModel();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
}

}  // namespace

// The multiplier stair in a real play scene, headless: the steps its template builds, and climbs
// by crowds of chosen sizes, stepped frame by frame from the moment the crowd touches the stair's
// entrance to the reported win.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/crowd/CharacterController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/RewardChestController.h"
#include "game/enemies/StairController.h"
#include "game/enemies/StairLayout.h"
#include "game/level/LevelMaker.h"
#include "game/session/GameEventsManager.h"
#include "game/session/PlaySceneController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/VirtualCamera.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

constexpr int kX5Stage = 1;   // tests/fixtures/stairs: a short road and the x5 stair
constexpr int kX10Stage = 2;  // the same road and the x10 stair
constexpr float kFrame = 1.0f / 60.0f;

// The overlay supplies the two short stages, and the fixed seed makes the crowd's random choices
// repeat between runs.
Engine::Options StairOptions() {
    Engine::Options options;
    options.assetOverlay = std::string(STICKFOLK_SOURCE_DIR) + "/tests/fixtures/stairs";
    options.seed = 7;
    return options;
}

// Shared driver for the climbs. Open loads a stage and fills the three pointers, Grow sets the
// crowd's size, Arrive starts the climb by hand, and RunToTheEnd steps until the session reports
// its end. Grow must come before Arrive, because the stair takes over the crowd's members at the
// touch.
class EndLevelStairTest : public PlaySceneTestBase {
protected:
    EndLevelStairTest() : h(StairOptions()) {}

    // May be called repeatedly in one test: each call loads the scene afresh and points `session`,
    // `crowd` and `visual` at the new objects. Stairs and stickmen fetched before the call belong
    // to the closed scene and must not be used after it.
    EndLevelStair* Open(int stage) {
        PlayerPrefs::SetString("PlayerProgress",
                               R"({"SaveName":"PlayerProgress","UnlockedLevel":)" +
                                   std::to_string(stage) + R"(,"TimePlayedPerLevel":1})");
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        h.Step(2, kFrame);
        session = PlaySceneController::Instance();
        crowd = session->GetCharacterController();
        // The component is looked up by its abstract type and cast without a check; the play
        // scene's crowd is expected to carry this visual.
        visual = static_cast<StickmanGroupVisual*>(
            crowd->GetStickmanGroup()->GetComponent<AbstractStickmanGroupVisual>());
        // Null when the stage ends in something other than a stair.
        return dynamic_cast<EndLevelStair*>(
            session->GetLevelMakerController()->endLevelController());
    }
    // The crowd grows to `count` members, every one of them standing.
    void Grow(int count) {
        // The call takes a change and not a total, so the present number is subtracted; a `count`
        // equal to it passes 0.
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
        // Stickmen appear over several frames. Touching the stair before the flag clears would
        // start the climb with only part of the crowd, so the wait comes first and the visible
        // count is checked after it.
        ASSERT_TRUE(h.RunUntil([&] { return !visual->isSpawnningStickmans; }, 600, kFrame));
        ASSERT_EQ(visual->GetVisibleStickmanCount(), count);
    }
    // The crowd's main collider enters the stair's trigger.
    void Arrive(EndLevelStair& stair) {
        // Calls the trigger handler directly and does not wait for the run along the road, so a
        // test decides the exact frame of the touch and can repeat it.
        stair.OnTriggerEnter(crowd->GetComponent<SphereCollider>());
    }
    bool RunToTheEnd() {
        // 2400 frames are 40 s, enough for the tallest pyramid used here.
        return h.RunUntil([&] { return session->IsLevelEnded(); }, 2400, kFrame);
    }

    EngineHarness h;
    PlaySceneController* session = nullptr;
    CharacterController* crowd = nullptr;
    StickmanGroupVisual* visual = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The steps.

TEST_F(EndLevelStairTest, EachStairBuildsItsLabelledStepsNarrowingUpToTheChest) {
    for (const auto& [stage, type] :
         {std::pair{kX5Stage, StairType::x5}, {kX10Stage, StairType::x10}}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        EndLevelStair* stair = Open(stage);
        ASSERT_NE(stair, nullptr);
        const std::vector<float> values = StairLayout::Multipliers(type);
        ASSERT_EQ(stair->_stairValues, values);
        ASSERT_EQ(stair->_stairList.size(), values.size());
        const int n = static_cast<int>(values.size());
        const Vector3 size = stair->_stairSize;
        // The template keeps the full width, and each step's width is measured against it.
        const float fullWidth = stair->_stairTemplate->GetComponent<StairController>()
                                    ->_stairModel->transform()
                                    ->localScale()
                                    .x;
        // The template itself stays hidden; the visible steps are separate objects beside it under
        // the same parent.
        EXPECT_FALSE(stair->_stairTemplate->activeSelf());
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            GameObject* step = stair->_stairList[static_cast<size_t>(i)].Get();
            ASSERT_NE(step, nullptr);
            EXPECT_TRUE(step->activeInHierarchy());
            EXPECT_EQ(step->transform()->parent(), stair->_stairTemplate->transform()->parent());
            const Vector3 at = step->transform()->localPosition();
            // Step i is moved up and forward by i whole steps, so step 0 lies at the origin of the
            // steps' parent in height and depth.
            EXPECT_FLOAT_EQ(at.y, size.y * static_cast<float>(i));
            EXPECT_FLOAT_EQ(at.z, size.z * static_cast<float>(i));
            const auto* controller = step->GetComponent<StairController>();
            EXPECT_EQ(controller->_stairText->text(),
                      StairLayout::Label(values[static_cast<size_t>(i)]));
            // The width factor depends on the step's index and on the number of steps, so the same
            // index can have another width on the longer stair.
            EXPECT_FLOAT_EQ(controller->_stairModel->transform()->localScale().x,
                            fullWidth * StairLayout::WidthFactor(i, n));
            const auto& color =
                controller->_stairModel->GetComponent<MeshRenderer>()->sharedMaterial();
            // The colours take turns; the last step wears the chest's platform colour.
            EXPECT_EQ(color,
                      i + 1 < n
                          ? stair->_stairColors[static_cast<size_t>(i) % stair->_stairColors.size()]
                          : stair->_chestRoadColor);
            EXPECT_FALSE(controller->_confetiEffectLeft->activeSelf());
            EXPECT_FALSE(controller->_confetiEffectRight->activeSelf());
            // The two confetti effects must stand on opposite sides of the step's centre.
            EXPECT_LT(controller->_confetiEffectLeft->transform()->localPosition().x, 0.0f);
            EXPECT_GT(controller->_confetiEffectRight->transform()->localPosition().x, 0.0f);
        }
        // The platform after the last step, the chest closed on it, the fireworks and cameras off.
        const Vector3 last = stair->_stairList.back()->transform()->position();
        const Vector3 road = stair->_chestRoad->transform()->position();
        // The platform's top is 2 above its position, so its surface lies one step height above
        // the last step, and its position half a step depth further on.
        EXPECT_NEAR(road.y, last.y + size.y - 2.0f, 1e-4f);
        EXPECT_NEAR(road.z, last.z + size.z * 0.5f, 1e-4f);
        // Effects and cameras have to start switched off; the climbs below check that the arrival
        // and the ending turn them on.
        EXPECT_FALSE(stair->_chest->_chestOpenEffect->activeSelf());
        EXPECT_FALSE(stair->_chest->_confetiChestEffect->activeSelf());
        EXPECT_FALSE(stair->_fireWorkEffect->activeSelf());
        EXPECT_FALSE(stair->_verticalCam->gameObject()->activeSelf());
        EXPECT_FALSE(stair->_stairRunningCam->gameObject()->activeSelf());
    }
}

// ---------------------------------------------------------------------------------------------
// Climbs.

TEST_F(EndLevelStairTest, ThePyramidPaysTheStepBelowItsLastRowOrTheChestOnceItOutgrowsTheStair) {
    // One climb with its expected outcome; `reward` is the index of the paid step and `multiplier`
    // the value on that step.
    struct Case {
        int stage;
        int stickmen;
        int rows;
        int clones;
        bool chest;
        int reward;
        float multiplier;
    };
    // The paid index is the number of rows less two, and not below 0: 4 rows pay index 2, 21 rows
    // index 19 and 22 rows index 20, while a single row pays index 0. The pairs 121/122 and
    // 256/257 sit on the edge: one stickman more opens a new row, clones fill that row up, and the
    // climb ends at the chest.
    const Case cases[] = {
        {kX5Stage, 1, 1, 0, false, 0, 1.0f},      {kX5Stage, 6, 4, 0, false, 2, 1.4f},
        {kX5Stage, 121, 21, 0, false, 19, 4.8f},  {kX5Stage, 122, 22, 10, true, 20, 5.0f},
        {kX10Stage, 256, 31, 0, false, 29, 9.5f}, {kX10Stage, 257, 32, 15, true, 30, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stickmen) + " stickmen on stage " + std::to_string(c.stage));
        EndLevelStair* stair = Open(c.stage);
        ASSERT_NE(stair, nullptr);
        Grow(c.stickmen);
        Arrive(*stair);
        EXPECT_TRUE(session->GetIfReachedEndLevel());
        // The rows are laid out during the touch itself, so their number can be read before a
        // single frame has run.
        EXPECT_EQ(static_cast<int>(stair->_stickmansFormation.size()), c.rows);
        ASSERT_TRUE(RunToTheEnd());

        const RewardData& reward = *session->GetRewardData();
        EXPECT_TRUE(reward.IsWin);
        EXPECT_EQ(reward.IsReachedChest, c.chest);
        EXPECT_FLOAT_EQ(reward.StairMultiplier, c.multiplier);
        // The clones only fill out the pyramid: with 122 stickmen and 10 clones the base count
        // stays 122.
        EXPECT_FLOAT_EQ(reward.BaseUnitCount, static_cast<float>(c.stickmen)) << "no clones";
        EXPECT_EQ(stair->cloneCount(), c.clones);
        EXPECT_EQ(stair->rewardIndex(), c.reward);
        // A step takes one row, so at most as many rows as there are steps are left behind; with a
        // 22nd row on the x5 stair, that one rides on to the chest.
        EXPECT_EQ(stair->rowsLeft(), std::min(c.rows, static_cast<int>(stair->_stairList.size())));

        // Every row left stands on the stair at its own height, where the carrier stopped for it.
        const float stepsZ = stair->_stairTemplate->transform()->parent()->localPosition().z;
        for (int row = 0; row < stair->rowsLeft(); ++row) {
            // The carrier drops a row half a step depth plus 1 in front of the step's centre.
            const float stopLine =
                stair->_stairList[static_cast<size_t>(row)]->transform()->localPosition().z -
                (stair->_stairSize.z * 0.5f + 1.0f) + stepsZ;
            for (const Ref<GameObject>& s : stair->_stickmansFormation[static_cast<size_t>(row)]) {
                ASSERT_NE(s.Get(), nullptr);
                // A row left behind changes its parent from the moving carrier to the stair, and
                // so stays where it was dropped.
                EXPECT_EQ(s->transform()->parent(), stair->transform()) << s->name();
                EXPECT_NEAR(s->transform()->localPosition().y,
                            stair->_stairSize.y * static_cast<float>(row), 1e-3f)
                    << s->name();
                EXPECT_NEAR(s->transform()->localPosition().z, stopLine, 1e-3f) << s->name();
            }
        }
        if (c.chest) {
            // The carrier stopped short of the opened chest; those on it stand on its platform.
            const Vector3 chest = stair->_chest->transform()->position();
            EXPECT_NEAR(stair->_stickmansParent->transform()->position().z,
                        chest.z - EndLevelStair::CHEST_STOP_DISTANCE, 1e-3f);
            EXPECT_TRUE(stair->_chest->_chestOpenEffect->activeSelf());
            EXPECT_TRUE(stair->_chest->_confetiChestEffect->activeSelf());
            EXPECT_TRUE(
                stair->_chest->_chestAnimator->IsInState(RewardChestController::OPEN_STATE));
            // The platform's surface, 2 above its position, as in the layout test.
            const float top = stair->_chestRoad->transform()->position().y + 2.0f;
            for (const Ref<GameObject>& s : stair->_stickmansFormation.back()) {
                // At the chest the last row is handed back to physics and settles on the platform,
                // hence the loose tolerance of 0.3 against 1e-3 for the rows placed by code.
                EXPECT_FALSE(s->GetComponent<Rigidbody>()->isKinematic());
                EXPECT_NEAR(s->transform()->position().y, top, 0.3f) << s->name();
            }
        } else {
            // The reward's step flashes in a colour of its own and throws confetti.
            auto* step =
                stair->_stairList[static_cast<size_t>(c.reward)]->GetComponent<StairController>();
            auto* renderer = step->_stairModel->GetComponent<MeshRenderer>();
            // The flash must replace the colour that the step's turn gave it.
            EXPECT_NE(
                renderer->sharedMaterial(),
                stair->_stairColors[static_cast<size_t>(c.reward) % stair->_stairColors.size()]);
            EXPECT_TRUE(step->_confetiEffectLeft->activeSelf());
            EXPECT_TRUE(step->_confetiEffectRight->activeSelf());
        }
    }
}

TEST_F(EndLevelStairTest, RowsAreNamedAndSpacedToFitTheStepTheyWillStandOn) {
    EndLevelStair* stair = Open(kX5Stage);
    Grow(121);
    Arrive(*stair);
    // The line-up is over before the bottom row reaches the first step.
    h.Step(120, kFrame);
    // No row may have been dropped yet: the positions below are relative to the carrier, and a
    // dropped row would be measured from the stair.
    ASSERT_EQ(stair->rowsLeft(), 0);
    const int steps = static_cast<int>(stair->_stairList.size());
    for (int y = 0; y < static_cast<int>(stair->_stickmansFormation.size()); ++y) {
        const auto& row = stair->_stickmansFormation[static_cast<size_t>(y)];
        const int n = static_cast<int>(row.size());
        // Spacing depends on how many stand in the row and on the row's height, since the steps
        // get narrower towards the top.
        const float spacing = StairLayout::RowSpacing(n, y, steps, stair->_stairSize.x);
        for (int e = 0; e < n; ++e) {
            const GameObject* s = row[static_cast<size_t>(e)].Get();
            EXPECT_EQ(s->name(), "Stickman_" + std::to_string(y) + "_" + std::to_string(e));
            const Vector3 at = s->transform()->localPosition();
            // The row starts half its width left of the centre: four stickmen spaced 1 apart stand
            // at -2, -1, 0 and 1.
            EXPECT_NEAR(at.x,
                        -spacing * static_cast<float>(n) * 0.5f + spacing * static_cast<float>(e),
                        1e-4f);
            // Within the carrier, row y is already raised by y step heights, so it meets step y at
            // the right level.
            EXPECT_NEAR(at.y, stair->_stairSize.y * static_cast<float>(y), 1e-4f);
            EXPECT_NEAR(at.z, 0.0f, 1e-4f);
        }
    }
}

TEST_F(EndLevelStairTest, APyramidTooTallToFormOnTheRunUpWaitsAtTheFootOfTheStair) {
    // 6,000 stickmen make 154 rows, which take about 2.7 s to stand: longer than the run-up.
    EndLevelStair* stair = Open(kX5Stage);
    Grow(6000);
    Arrive(*stair);
    ASSERT_EQ(stair->_stickmansFormation.size(), 154u);
    // The line-up outlasts the run-up here, so the carrier has to wait; moving on early would drop
    // the bottom row before its members had reached their places.
    ASSERT_TRUE(RunToTheEnd());
    // The bottom row was left where the line-up put it, not caught half way.
    const auto& bottom = stair->_stickmansFormation.front();
    const int n = static_cast<int>(bottom.size());
    const float spacing = StairLayout::RowSpacing(n, 0, static_cast<int>(stair->_stairList.size()),
                                                  stair->_stairSize.x);
    // Step 0 has no offset of its own, so the first stop line is the steps' parent less half a
    // step depth and 1.
    const float stopLine = stair->_stairTemplate->transform()->parent()->localPosition().z -
                           (stair->_stairSize.z * 0.5f + 1.0f);
    for (int e = 0; e < n; ++e) {
        const Transform* t = bottom[static_cast<size_t>(e)]->transform();
        // A member still on the carrier would have been measured from the wrong origin, so the
        // parent is checked first.
        ASSERT_EQ(t->parent(), stair->transform());
        const Vector3 at = t->localPosition();
        EXPECT_NEAR(at.x, -spacing * static_cast<float>(n) * 0.5f + spacing * static_cast<float>(e),
                    1e-3f);
        EXPECT_NEAR(at.y, 0.0f, 1e-3f);
        EXPECT_NEAR(at.z, stopLine, 1e-3f);
    }
}

TEST_F(EndLevelStairTest, SmallCrowdsTopThePyramidWithTheNearestStickmenLargeOnesKeepTheirOrder) {
    // The two sizes lie on either side of the sorting limit. The comparison below is strict, so a
    // crowd of exactly the limit counts as large.
    for (const int count : {299, 300}) {
        SCOPED_TRACE(std::to_string(count) + " stickmen");
        EndLevelStair* stair = Open(kX5Stage);
        Grow(count);
        // The order is recorded before the touch, because Arrive moves the stickmen out of the
        // group searched here.
        std::vector<const SingleStickmanController*> found;
        for (auto* s :
             crowd->GetStickmanGroup()->GetComponentsInChildren<SingleStickmanController>())
            found.push_back(s);
        Arrive(*stair);
        ASSERT_EQ(stair->_stickmanControllers.size(), static_cast<size_t>(count));
        std::vector<const SingleStickmanController*> taken;
        for (const auto& s : stair->_stickmanControllers)
            taken.push_back(s.Get());
        if (count < EndLevelStair::MAX_SORTED_STICKMEN) {
            // No frame has run since the touch, so the distances are those of the line-up's start.
            // Equal distances may stand in either order.
            EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end(), [&](auto* a, auto* b) {
                return glm::length(a->transform()->localPosition()) <
                       glm::length(b->transform()->localPosition());
            }));
            // Guards the check above: had the crowd been in order beforehand, an unsorted list
            // would have passed as well.
            EXPECT_NE(taken, found) << "the crowd was not already in order";
        } else {
            EXPECT_EQ(taken, found);
        }
        for (const auto* s : taken) {
            EXPECT_EQ(s->transform()->parent(), stair->_stickmansParent->transform());
            // Kinematic bodies follow the carrier and are not pushed about by physics.
            EXPECT_TRUE(s->GetComponent<Rigidbody>()->isKinematic());
            EXPECT_FALSE(s->_stickmanCollider->enabled()) << "carried, it pushes nobody";
        }
    }
}

TEST_F(EndLevelStairTest, TheWinIsReportedOnceHoweverOftenTheCrowdTouchesTheEntrance) {
    int wins = 0;
    // Registered before the scene opens, so this listener has to outlast the load; the one for
    // arrivals is added later, just before the first touch.
    GameEventsManager::Instance()->RegisterGamePlayEvent(
        GamePlayEvents::OnLevelWin,
        GameEventsManager::GamePlayCallback([&](const std::any&) { ++wins; }));
    EndLevelStair* stair = Open(kX5Stage);
    Grow(20);
    int arrivals = 0;
    GameEventsManager::Instance()->RegisterGamePlayEvent(
        GamePlayEvents::OnReachEndLevel,
        GameEventsManager::GamePlayCallback([&](const std::any&) { ++arrivals; }));
    Arrive(*stair);
    h.Step(30, kFrame);
    // Half a second into the climb. Taking the crowd a second time would find it empty and spoil
    // the number taken.
    Arrive(*stair);
    EXPECT_EQ(stair->_numberOfStickmans, 20) << "the second touch took nobody away";
    ASSERT_TRUE(RunToTheEnd());
    // Five seconds after the win, and five more after a third touch, give a repeated report time
    // to appear.
    h.Step(300, kFrame);
    Arrive(*stair);
    h.Step(300, kFrame);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(stair->isEndLevelEnded());
}

TEST_F(EndLevelStairTest, ACrowdWithNoStickmanLeftLosesAtTheStair) {
    EndLevelStair* stair = Open(kX5Stage);
    // Empties the group before the touch, so the stair finds nobody to line up. It has to end the
    // level as a loss at once instead of running a climb without rows.
    visual->ClearGroup();
    Arrive(*stair);
    h.Step(10, kFrame);
    EXPECT_TRUE(h.Logged("no stickman left"));
    EXPECT_TRUE(session->IsLevelEnded());
    EXPECT_FALSE(session->GetRewardData()->IsWin);
    EXPECT_TRUE(stair->_stickmansFormation.empty());
}

TEST_F(EndLevelStairTest, TheCamerasHandOverFromTheJumpToTheClimbingView) {
    EndLevelStair* stair = Open(kX5Stage);
    Grow(30);
    Arrive(*stair);
    h.Step(2, kFrame);
    const CameraBrain* brain = Camera::main()->GetComponent<CameraBrain>();
    // The jump's camera hangs on the carrier, so it moves along with the pyramid.
    EXPECT_EQ(brain->activeVirtualCamera(), stair->_verticalCam.Get());
    EXPECT_EQ(stair->_verticalCam->transform()->parent(), stair->_stickmansParent->transform());
    EXPECT_TRUE(stair->_fireWorkEffect->activeSelf());
    h.Step(140, kFrame);  // past 2.2 s
    // 2 + 140 frames are about 2.37 s after the touch, just past the hand-over at 2.2 s.
    EXPECT_EQ(brain->activeVirtualCamera(), stair->_stairRunningCam.Get());
    // The look-at point eases after the target, which rises a step's height per row left.
    h.Step(60, kFrame);
    // Two targets are kept: the actual one jumps up a step height with each row left behind, and
    // the fake one eases after it so that the view does not jerk.
    const Vector3 actual = stair->_camActualTarget->transform()->localPosition();
    const Vector3 fake = stair->_camFakeTarget->transform()->localPosition();
    EXPECT_GT(actual.y, 0.0f);
    EXPECT_NEAR(actual.y, stair->_stairSize.y * static_cast<float>(stair->rowsLeft()), 1e-4f);
    // The eased point may lag by less than two step heights and must not overshoot; the small
    // margin is for rounding.
    EXPECT_LE(fake.y, actual.y + 1e-4f);
    EXPECT_GT(fake.y, actual.y - 2.0f * stair->_stairSize.y);
}

TEST_F(EndLevelStairTest, TheClonesGoBackToTheirPoolWhenThePlaySceneCloses) {
    EndLevelStair* stair = Open(kX5Stage);
    Grow(122);
    Arrive(*stair);
    ASSERT_EQ(stair->cloneCount(), 10);
    ASSERT_TRUE(RunToTheEnd());
    // The pool is found by the template the stickmen are made from. It outlives the scene, so the
    // same pointer can be read after the reload.
    const Pool* pool = PoolManager::FindPool(Resources::Load(CrowdTemplates::STICKMAN));
    ASSERT_NE(pool, nullptr);
    // Noted while the stickmen are still out, to compare with the total once the scene has been
    // replaced.
    const int total = pool->totalCount();
    // The 122 of the crowd and the 10 clones come from the same pool.
    EXPECT_EQ(pool->spawnedCount(), 132);
    // Loading the stage again closes the old scene, which is when the stair has to give its
    // stickmen back.
    Open(kX5Stage);
    // The new crowd's one stickman is out; everything the stair held is back, none lost.
    EXPECT_EQ(pool->spawnedCount(), 1);
    // An unchanged total means that none was destroyed with the old scene and that the new crowd's
    // stickman was a reused one.
    EXPECT_EQ(pool->totalCount(), total);
}

}  // namespace

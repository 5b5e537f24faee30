/*
 * Plays the gameplay scene with a tower enemy on the road and checks what the crowd does to the
 * tower and what the tower does to the crowd. One test gives it no arrows, so that hits alone
 * change its state, and follows the body as it sinks with the falling hit points. The other gives
 * it three arrows and times the volleys through the log. Both open the scene first, then place the
 * enemy, then tap to start the run.
 */
#include "game/enemies/TowerStickmanGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanMeshAnimator.h"
#include "game/enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace {

using enemies::EnemyRecord;
using enemies::FlyingArrows;
using enemies::kFrame;
using enemies::MakeEnemy;
using State = AbstractStickmansBrain::BrainState;

// Gives null when the enemy's visual controller is of another type, so the result has to be
// checked before use.
TowerStickmanGroup* TowerOf(const EnemyController& enemy) {
    return dynamic_cast<TowerStickmanGroup*>(enemy._stickmanGroupVisualController.Get());
}

class TowerTest : public enemies::EnemyPlaySceneTest {};

TEST_F(TowerTest, EachStickmanThatRunsIntoItSinksItATenthAndTheTenthBringsItDown) {
    CharacterController* crowd = Open(25);
    ASSERT_NE(crowd, nullptr);
    // No arrows: the tower only takes hits.
    EnemyController* enemy = MakeEnemy("EnemyTower", EnemyRecord(40.0f, 10, 0, 0.5f));
    ASSERT_NE(enemy, nullptr);
    h.Step(1, kFrame);
    TowerStickmanGroup* tower = TowerOf(*enemy);
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(tower->_towerHPStep, 0.4f);
    Transform* body = tower->_towerBody->transform();
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.0f) << "full hit points: standing";
    ASSERT_FALSE(tower->_stickmans.empty()) << "archers on the walk";
    for (const auto& archer : tower->_stickmans)
        EXPECT_EQ(archer->_meshAnimator->_currentState, AnimationList::IdleBow);

    Tap();
    std::set<int> seen;
    int arrowsSeen = 0;
    const bool died = h.RunUntil(
        [&] {
            arrowsSeen += FlyingArrows("EnemyArrow");
            // The tower's object is switched off on death, which ends the wait; the final height
            // is checked after the loop.
            if (!enemy->gameObject()->activeSelf()) return true;
            const int hp = enemy->GetNumberOfStickman();
            seen.insert(hp);
            // The height follows from the hit points alone: 10 give 0.4 * 10 - 4.0 = 0, and 7 give
            // -1.2.
            EXPECT_NEAR(body->localPosition().y, 0.4f * static_cast<float>(hp) - 4.0f, 1e-4f) << hp;
            return false;
        },
        900, kFrame);
    ASSERT_TRUE(died) << "hit points left: " << enemy->GetNumberOfStickman();
    EXPECT_EQ(enemy->GetNumberOfStickman(), 0);
    EXPECT_EQ(enemy->GetBrainState(), State::Died);
    EXPECT_NEAR(body->localPosition().y, -4.0f, 1e-4f) << "sunk by its whole height";
    EXPECT_EQ(arrowsSeen, 0) << "a tower of no arrows never fires";
    // One stickman per hit point, and the crowd runs on.
    h.Step(20, kFrame);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 15);
    EXPECT_EQ(crowd->GetBrainState(), State::Run);
}

TEST_F(TowerTest, TheFirstVolleyLeavesAtOnceAndTheNextAfterTheInterval) {
    CharacterController* crowd = Open(30);
    ASSERT_NE(crowd, nullptr);
    EnemyController* enemy = MakeEnemy("EnemyTower", EnemyRecord(60.0f, 10, 3, 1.5f));
    ASSERT_NE(enemy, nullptr);
    Tap();
    h.ClearLog();
    ASSERT_TRUE(h.RunUntil([&] { return enemy->GetBrainState() == State::Attack; }, 600, kFrame));
    // The touch is seen after a physics step; the volley leaves in that frame's update.
    EXPECT_EQ(FlyingArrows("EnemyArrow"), 3);
    EXPECT_EQ(h.CountLogged("AttaciTIme 5."), 1);
    EXPECT_EQ(h.CountLogged("/TimeperAttack 1.5"), 1);
    // 1.3 s is short of the 1.5 s interval; the 0.4 s added below makes 1.7 s, past one interval
    // but short of two, so exactly one further volley is due.
    h.Step(static_cast<int>(1.3f / kFrame), kFrame);
    EXPECT_EQ(h.CountLogged("AttaciTIme "), 1) << "nothing more within the interval";
    h.Step(static_cast<int>(0.4f / kFrame), kFrame);
    EXPECT_EQ(h.CountLogged("AttaciTIme "), 2);
    EXPECT_LT(crowd->GetNumberOfStickman(), 30) << "the arrows hit";
    EXPECT_EQ(crowd->GetBrainState(), State::Run);
}

}  // namespace

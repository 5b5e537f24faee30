/*
 * Plays enemy groups against the player's crowd in the headless engine, and reads and writes their
 * stage records. The fight tests open the play scene with a crowd, make an enemy from a record,
 * tap to set the crowd running and step frames until a brain state changes. That order matters:
 * the enemy needs a frame to set itself up, and the crowd waits in the menu until the tap. The
 * record tests need no play scene, just an engine, and look at what import and export leave
 * behind.
 */
#include "game/enemies/EnemyController.h"

#include <gtest/gtest.h>

#include <string>

#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/TowerStickmanGroup.h"
#include "game/level/StageObjectLimits.h"
#include "game/session/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace {

using enemies::EnemyRecord;
using enemies::FlyingArrows;
using enemies::kFrame;
using enemies::MakeEnemy;
using State = AbstractStickmansBrain::BrainState;

constexpr float kEnemyZ = 60.0f;
constexpr float kRunSpeed = 13.0f;  // the play scene's crowd

// Signed distance along the road, positive while the enemy is still ahead of the crowd. Sideways
// offset is left out, which suits groups recorded at x = 0, the default of EnemyRecord.
float Gap(const EnemyController& enemy, const CharacterController& crowd) {
    return enemy.transform()->position().z - crowd.transform()->position().z;
}

class EnemyFightTest : public enemies::EnemyPlaySceneTest {};

// The crowd's main collider touches the detection sphere once their centres are closer than the
// two radii. The crowd moves 13 units a second; the touch is seen after the physics step (0.02 s)
// it happened in, and acted on in the frame after: up to about 0.8 units later.
void ExpectTouchAt(float gap, float radius, const CharacterController& crowd) {
    // For a radius of 13 the gap must lie between 12.2 and 13.01, each plus the crowd's collider
    // size. The 0.01 allows for rounding, since a touch can't be seen before the colliders meet.
    const float expected = radius + crowd.GetColliderSize();
    EXPECT_LE(gap, expected + 0.01f);
    EXPECT_GE(gap, expected - 0.8f);
}

TEST_F(EnemyFightTest, MeleeEnemiesChargeAt13AndRangedOnesShootFrom35ThenChargeAt6AndAHalf) {
    struct Case {
        const char* id;
        bool ranged;
    };
    for (const Case& c :
         {Case{"MeleeEnemy", false}, Case{"ArcherEnemy", true}, Case{"EnemyTower", true}}) {
        SCOPED_TRACE(c.id);
        CharacterController* crowd = Open(40);
        ASSERT_NE(crowd, nullptr);
        EnemyController* enemy = MakeEnemy(c.id, EnemyRecord(kEnemyZ, 8, 1, 2.0f));
        ASSERT_NE(enemy, nullptr);
        h.Step(1, kFrame);
        SphereCollider* detection = enemy->_detectionCollier.Get();
        ASSERT_NE(detection, nullptr);
        EXPECT_TRUE(detection->isTrigger());
        EXPECT_EQ(detection->gameObject()->layer(), GameConstants::ENEMY_DETECTION_LAYER);
        const float far = c.ranged ? 35.0f : 13.0f;
        EXPECT_EQ(detection->radius(), far);
        EXPECT_EQ(enemy->GetBrainState(), State::Idle);

        Tap();
        // 600 frames are ten seconds, enough for 130 units at the crowd's 13 a second, so a group
        // at z = 60 is reached well before the wait gives up.
        ASSERT_TRUE(
            h.RunUntil([&] { return enemy->GetBrainState() == State::Attack; }, 600, kFrame));
        ExpectTouchAt(Gap(*enemy, *crowd), far, *crowd);
        if (!c.ranged) {
            // The crowd is made to fight at once, and both sides charge.
            EXPECT_EQ(crowd->GetBrainState(), State::Attack);
            continue;
        }
        // Shooting: the crowd runs on, the detection sphere shrinks to half the melee distance.
        EXPECT_EQ(crowd->GetBrainState(), State::Run);
        EXPECT_EQ(detection->radius(), 6.5f);
        h.Step(2, kFrame);
        EXPECT_GT(FlyingArrows("EnemyArrow"), 0) << "a volley left at once";
        EXPECT_EQ(crowd->GetComponent<SplineFollower>()->followSpeed(), kRunSpeed);

        // The crowd's state is watched here, as the enemy has been in Attack since it began
        // shooting and its own state would not show the change to charging.
        ASSERT_TRUE(
            h.RunUntil([&] { return crowd->GetBrainState() == State::Attack; }, 600, kFrame));
        ExpectTouchAt(Gap(*enemy, *crowd), 6.5f, *crowd);
        EXPECT_EQ(enemy->GetBrainState(), State::Attack);
        // The enemy charges: its visual shoots no more.
        AbstractStickmanGroupVisual* visual = enemy->_stickmanGroupVisualController.Get();
        // The two kinds of visual stop shooting in different ways: a tower's arrow count drops to
        // 0, while the other has its ranged flag cleared.
        if (auto* tower = dynamic_cast<TowerStickmanGroup*>(visual)) {
            EXPECT_EQ(tower->_numberOfArrows, 0);
            EXPECT_EQ(tower->_timePerAttack, 2.0f) << "the charge keeps the tower's interval";
        } else {
            EXPECT_FALSE(visual->_isRange);
        }
    }
}

TEST_F(EnemyFightTest, TheWinnerOfAFightRunsOnOrStandsIdle) {
    struct Case {
        const char* name;
        int crowdMembers, enemyMembers;
        bool crowdWins;
    };
    const Case cases[] = {{"the crowd wins", 30, 6, true}, {"the enemy wins", 4, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterController* crowd = Open(c.crowdMembers);
        ASSERT_NE(crowd, nullptr);
        EnemyController* enemy = MakeEnemy("MeleeEnemy", EnemyRecord(40.0f, c.enemyMembers));
        ASSERT_NE(enemy, nullptr);
        Tap();
        ASSERT_TRUE(
            h.RunUntil([&] { return crowd->GetBrainState() == State::Attack; }, 600, kFrame));
        // Either side's death ends the wait, so a fight won by the wrong side fails in the checks
        // below instead of running out the 900 frames, which are 15 seconds.
        ASSERT_TRUE(h.RunUntil(
            [&] {
                return enemy->GetBrainState() == State::Died ||
                       crowd->GetBrainState() == State::Died;
            },
            900, kFrame))
            << "the fight never ended: " << crowd->GetNumberOfStickman() << " against "
            << enemy->GetNumberOfStickman();
        if (c.crowdWins) {
            EXPECT_FALSE(enemy->gameObject()->activeSelf()) << "the wiped-out group is gone";
            EXPECT_GT(crowd->GetNumberOfStickman(), 0);
            EXPECT_EQ(crowd->GetBrainState(), State::Run);
            EXPECT_EQ(crowd->GetComponent<SplineFollower>()->followSpeed(), kRunSpeed);
            const float z = crowd->transform()->position().z;
            h.Step(30, kFrame);
            // Half a second at 13 units a second is 6.5 units, so asking for more than 5 leaves
            // some slack while still ruling out a crowd that stands.
            EXPECT_GT(crowd->transform()->position().z, z + 5.0f) << "it runs on";
        } else {
            EXPECT_EQ(crowd->GetNumberOfStickman(), 0);
            EXPECT_TRUE(enemy->gameObject()->activeSelf());
            EXPECT_GT(enemy->GetNumberOfStickman(), 0);
            EXPECT_EQ(enemy->GetBrainState(), State::Idle) << "it celebrates by standing idle";
            // The level's end is looked for 40 frames later, about 0.67 s, and the enemy must
            // still be idle by then.
            h.Step(40, kFrame);
            EXPECT_TRUE(PlaySceneController::Instance()->IsLevelEnded());
            EXPECT_EQ(enemy->GetBrainState(), State::Idle);
        }
    }
}

TEST_F(EnemyFightTest, AGroupOfNoMembersIsGoneBeforeTheCrowdComes) {
    CharacterController* crowd = Open(10);
    ASSERT_NE(crowd, nullptr);
    EnemyController* enemy = MakeEnemy("MeleeEnemy", EnemyRecord(30.0f, 0));
    ASSERT_NE(enemy, nullptr);
    h.Step(1, kFrame);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    Tap();
    // z = 45 is 15 units past the group's place at z = 30, beyond the 13 of a melee sphere. Still
    // running with ten members, the crowd has crossed the spot without a fight.
    ASSERT_TRUE(h.RunUntil([&] { return crowd->transform()->position().z > 45.0f; }, 600, kFrame));
    EXPECT_EQ(crowd->GetBrainState(), State::Run);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 10);
}

// ---------------------------------------------------------------------------------------------
// The stage record.

class EnemyRecordTest : public ::testing::Test {
protected:
    EngineHarness h;
};

TEST_F(EnemyRecordTest, ExportWritesWhereTheEnemyIsNowAndWhatItHolds) {
    // The text comparison below depends on field order and number format too; 1.5 and 80.0 are
    // exact as floats, so they survive the round trip. The rotation, y = 1 and w = 0, is a half
    // turn about y.
    const std::string record =
        R"({"Postion":{"x":1.5,"y":0.0,"z":80.0},"Rotation":{"x":0.0,"y":1.0,"z":0.0,"w":0.0},"NumberOfStickman":25,"NumberOfArrow":4,"TimePerAttack":1.5})";
    EnemyController* enemy = MakeEnemy("EnemyTower", record);
    ASSERT_NE(enemy, nullptr);
    std::string id, data;
    enemy->ExportData(id, data);
    EXPECT_EQ(id, "EnemyTower");
    EXPECT_EQ(data, record) << "a clean record is written back as it was read";

    // Moved and turned in the editor.
    enemy->transform()->SetPositionAndRotation({-2.0f, 0.0f, 95.5f},
                                               Math::Euler(0.0f, 90.0f, 0.0f));
    // The second export takes the place from the transform, not from the record once read, whereas
    // the member count, arrow count and time come through unchanged.
    enemy->ExportData(id, data);
    EnemyController::EnemyData written;
    ASSERT_TRUE(Json::FromJson(data, written)) << data;
    ExpectNear(written.Postion, {-2.0f, 0.0f, 95.5f});
    const Quaternion turned = Math::Euler(0.0f, 90.0f, 0.0f);
    // A quaternion and its negative are the same rotation, so the dot product may come out near 1
    // or -1.
    EXPECT_NEAR(std::abs(glm::dot(written.Rotation, turned)), 1.0f, 1e-5f);
    EXPECT_EQ(written.NumberOfStickman, 25);
    EXPECT_EQ(written.NumberOfArrow, 4);
    EXPECT_EQ(written.TimePerAttack, 1.5f);
}

// Bad values end in different ways. One that reads but is out of range is corrected alone: -5
// members become 0 while the arrows stay 3 and z stays 50. One that does not read, such as null or
// "nine", drops the whole record, so z is 0 as well. A position of 1e30 leaves the group at z = 0
// with no members, yet its arrows and time are kept.
TEST_F(EnemyRecordTest, BadRecordsAreLoggedWithTheFieldAndFallBackSafely) {
    struct Case {
        const char* name;
        std::string record;
        const char* field;
        int stickmen, arrows;  // afterwards
        float time;
        float z;
    };
    const std::string place =
        R"("Postion":{"x":0.0,"y":0.0,"z":50.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0})";
    // Joins the shared place with the three numbers a case varies. The far-away case spells out
    // its whole record, as the place is what it changes.
    const auto with = [&](const std::string& rest) { return "{" + place + "," + rest + "}"; };
    const int maxStickmen = StageObjectLimits::kMaxEnemyStickmen;
    // A record that does not read leaves the template's: no members, so no group.
    const Case cases[] = {
        {"negative members", with(R"("NumberOfStickman":-5,"NumberOfArrow":3,"TimePerAttack":1.0)"),
         "NumberOfStickman", 0, 3, 1.0f, 50.0f},
        {"endless members",
         with(R"("NumberOfStickman":2147483647,"NumberOfArrow":3,"TimePerAttack":1.0)"),
         "NumberOfStickman", maxStickmen, 3, 1.0f, 50.0f},
        {"negative arrows", with(R"("NumberOfStickman":9,"NumberOfArrow":-1,"TimePerAttack":1.0)"),
         "NumberOfArrow", 9, 0, 1.0f, 50.0f},
        {"too many arrows",
         with(R"("NumberOfStickman":9,"NumberOfArrow":5000,"TimePerAttack":1.0)"), "NumberOfArrow",
         9, StageObjectLimits::kMaxEnemyArrows, 1.0f, 50.0f},
        {"negative time", with(R"("NumberOfStickman":9,"NumberOfArrow":3,"TimePerAttack":-2.0)"),
         "TimePerAttack", 9, 3, 0.0f, 50.0f},
        {"NaN written as null",
         with(R"("NumberOfStickman":9,"NumberOfArrow":3,"TimePerAttack":null)"), "TimePerAttack", 0,
         0, 0.0f, 0.0f},
        {"wrong type", with(R"("NumberOfStickman":"nine","NumberOfArrow":3,"TimePerAttack":1.0)"),
         "NumberOfStickman", 0, 0, 0.0f, 0.0f},
        {"far away",
         R"({"Postion":{"x":0.0,"y":0.0,"z":1e30},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"NumberOfStickman":9,"NumberOfArrow":3,"TimePerAttack":1.0})",
         "Postion", 0, 3, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Error lines from earlier cases would otherwise be counted against the single one
        // expected here.
        h.ClearLog();
        EnemyController* enemy = MakeEnemy("ArcherEnemy", c.record);
        ASSERT_NE(enemy, nullptr);
        int errors = 0;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Error) continue;
            ++errors;
            EXPECT_NE(line.message.find("ArcherEnemy"), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(c.field), std::string::npos) << line.message;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(enemy->GetNumberOfStickman(), c.stickmen);
        EXPECT_EQ(enemy->_numberOfArrow, c.arrows);
        EXPECT_EQ(enemy->_timePerAttack, c.time);
        EXPECT_EQ(enemy->transform()->position().z, c.z);
        h.Step(1);
        // A group left without members is gone at once; the others stand ready.
        EXPECT_EQ(enemy->gameObject()->activeSelf(), c.stickmen > 0);
    }
}

}  // namespace

/*
 * Checks how a RangerPad is built from its JSON record and what it does to a crowd that runs
 * through it. The first fixture needs only a headless engine: it imports good and bad records and
 * compares the zone, the end part and the two crates with the numbers given. The second works in
 * the play scene, where a test opens a crowd of a given size, lays a pad ahead of it, taps to
 * start the run and steps frames until the crowd reaches some z. The crowd's main collider has
 * radius 1, so contact starts a unit before its centre reaches an edge and ends a unit after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/crowd/CharacterController.h"
#include "game/level/StageObjectLimits.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/RangerPad.h"
#include "game/stage_objects/WoodenBox.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/stage_objects/PadTestSupport.h"

namespace {

using pads::CrowdSpeed;
using pads::CrowdZ;
using pads::kFrame;
using pads::MakePad;
using pads::RangerPadRecord;
using BrainState = AbstractStickmansBrain::BrainState;

// Normal forward speed of the play scene's crowd.
constexpr float kRunSpeed = 13.0f;

// Gives null once the crate's WoodenBox component is gone. The tests here dereference the result
// at once, so use it only on crates that have not been broken and removed.
WoodenBox* Crate(const Ref<GameObject>& box) {
    return box->GetComponent<WoodenBox>();
}

class RangerPadTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so no pad, log line or frame count
    // carries over from one test to the next.
    EngineHarness h;
};

TEST_F(RangerPadTest, TheZoneTheEndPartAndTheCratesFollowTheRecord) {
    struct Case {
        float distance;
        int left, right;
    };
    // The rows cover both crates present, one left out, a fractional length without crates, and a
    // negative number of hit points, which has to leave the crate out just as 0 does.
    const Case cases[] = {{30.0f, 10, 10}, {30.0f, 0, 7}, {12.5f, 0, 0}, {20.0f, -4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(c.left) + " " +
                     std::to_string(c.right));
        RangerPad* pad =
            MakePad<RangerPad>("RangerPad", RangerPadRecord(100.0f, c.distance, c.left, c.right));
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->gameObject()->layer(), GameConstants::Range_PAD_LAYER);
        ASSERT_EQ(pad->_collider.Get(), pad->GetComponent<BoxCollider>());
        EXPECT_TRUE(pad->_collider->isTrigger());
        // The collider is placed by its middle, so half the length as centre makes the zone start
        // at the pad's own origin. For a distance of 30 the centre is 15 and the size 30: the zone
        // covers local z 0 to 30, world z 100 to 130, and the end part stands at 130.
        ExpectNear(pad->_collider->center(), {0.0f, 0.0f, c.distance * 0.5f});
        ExpectNear(pad->_collider->size(), {15.0f, 15.0f, c.distance});
        ExpectNear(pad->_rangerEndPart->transform()->position(), {0.0f, 0.0f, 100.0f + c.distance});
        for (const auto& [box, hp] :
             {std::pair{pad->_leftWoodenBox, c.left}, std::pair{pad->_rightWoodenBox, c.right}}) {
            // A crate without hit points stays in the pad as an inactive object, so its reference
            // can still be used. Its number and label are compared only when it is active.
            EXPECT_EQ(box->activeSelf(), hp > 0) << hp;
            if (hp > 0) {
                EXPECT_EQ(Crate(box)->_HP, hp);
                EXPECT_EQ(Crate(box)->_HPText->text(), std::to_string(hp));
            }
        }
        // The crates stand left and right of the road's middle.
        EXPECT_LT(pad->_leftWoodenBox->transform()->position().x, 0.0f);
        EXPECT_GT(pad->_rightWoodenBox->transform()->position().x, 0.0f);
    }

    // Turned, the pad runs along its own forward axis; exported, it writes what it was given.
    const std::string turned =
        R"({"Postion":{"x":5.0,"y":0.0,"z":8.0},"Rotation":{"x":0.0,"y":0.7071068,"z":0.0,"w":0.7071068},"BoxesDistance":30.0,"LeftBoxHP":1,"RightBoxHP":6})";
    // The rotation is a quarter turn about y, which swings forward from +z to +x. From x 5 a
    // length of 30 therefore ends at x 35, while z stays 8. The export is compared as text, so the
    // order of the fields and the way numbers are written count too.
    RangerPad* pad = MakePad<RangerPad>("RangerPad", turned);
    ASSERT_NE(pad, nullptr);
    ExpectNear(pad->_rangerEndPart->transform()->position(), {35.0f, 0.0f, 8.0f}, 1e-3f);
    std::string id, data;
    pad->ExportData(id, data);
    EXPECT_EQ(id, "RangerPad");
    EXPECT_EQ(data, turned);
}

TEST_F(RangerPadTest, BadRecordsAreLoggedWithTheFieldAndFallBackWithoutACrash) {
    struct Case {
        const char* name;
        std::string record;
        const char* field;
        float distance;  // afterwards
        int left;        // hit points of the left crate afterwards
    };
    const std::string p = pads::Place(0.0f, 0.0f, 40.0f);
    // Two fallbacks are told apart. A number out of range is clamped and the rest of the record
    // still applies: with -5 the length becomes 0 and the left crate gets its 3. A value of the
    // wrong kind rejects the whole record, so the pad keeps 30 and 8; in the last row even the
    // valid LeftBoxHP of 3 is not taken.
    const Case cases[] = {
        {"negative length", "{" + p + R"(,"BoxesDistance":-5.0,"LeftBoxHP":3,"RightBoxHP":3})",
         "BoxesDistance", 0.0f, 3},
        {"endless length", "{" + p + R"(,"BoxesDistance":1e9,"LeftBoxHP":3,"RightBoxHP":3})",
         "BoxesDistance", StageObjectLimits::kMaxPadLength, 3},
        {"NaN written as null", "{" + p + R"(,"BoxesDistance":null,"LeftBoxHP":3,"RightBoxHP":3})",
         "BoxesDistance", 30.0f, 8},
        {"huge hit points",
         "{" + p + R"(,"BoxesDistance":30.0,"LeftBoxHP":2147483647,"RightBoxHP":3})", "LeftBoxHP",
         30.0f, StageObjectLimits::kMaxBoxHP},
        {"wrong type", "{" + p + R"(,"BoxesDistance":30.0,"LeftBoxHP":3,"RightBoxHP":2.5})",
         "RightBoxHP", 30.0f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid record goes in first, with values that differ from those in the bad ones, so
        // that "kept the old value" and "took the new one" give different results.
        RangerPad* pad = MakePad<RangerPad>("RangerPad", RangerPadRecord(40.0f, 30.0f, 8, 8));
        ASSERT_NE(pad, nullptr);
        h.ClearLog();
        pad->ImportData(c.record);
        int errors = 0;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Error) continue;
            ++errors;
            EXPECT_NE(line.message.find("RangerPad"), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(c.field), std::string::npos) << line.message;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(pad->_boxesDistance, c.distance);
        EXPECT_EQ(Crate(pad->_leftWoodenBox)->_HP, c.left);
        // A zone of no length is switched off rather than flashing bows at the crowd.
        EXPECT_EQ(pad->_collider->enabled(), c.distance > 0.0f);
        // Runs the pad for two frames on its fallback values, so that trouble which shows only
        // once it is started and updated appears here as well.
        h.Step(2, kFrame);
    }
}

// Adds nothing to its base, which supplies the harness, Open and RunTo; it only gives these tests
// a suite name of their own.
class RangerPadRunTest : public pads::PadPlaySceneTest {};

TEST_F(RangerPadRunTest, TheCrowdShootsAcrossAPadWithoutCratesAndPutsItsBowsAwayOnLeaving) {
    CharacterController* crowd = Open(12);
    ASSERT_NE(crowd, nullptr);
    // With 0 on both sides no crate stands in the way, so nothing slows the crowd or costs it
    // stickmen. That is why the run speed and the count of 12 can be checked exactly.
    RangerPad* pad = MakePad<RangerPad>("RangerPad", RangerPadRecord(30.0f, 30.0f, 0, 0));
    ASSERT_NE(pad, nullptr);
    EXPECT_FALSE(pad->_leftWoodenBox->activeSelf());
    EXPECT_FALSE(pad->_rightWoodenBox->activeSelf());
    pads::Tap(h);

    ASSERT_TRUE(h.RunUntil([&] { return crowd->GetIfIsRangeGroup(); }, 400, kFrame));
    // Its main collider (radius 1) met the zone's near edge.
    EXPECT_NEAR(CrowdZ(*crowd), 29.0f, 0.5f);
    EXPECT_TRUE(pad->_isActivated);
    EXPECT_EQ(pad->_characterController.Get(), crowd);
    EXPECT_EQ(crowd->GetBrainState(), BrainState::Attack);
    EXPECT_EQ(CrowdSpeed(*crowd), kRunSpeed) << "it shoots on the run";
    EXPECT_EQ(pads::Plays("ChangeToArrow"), 1);

    // Arrows fly ahead all the way across but go back to their pool where the zone ends (z 60):
    // they would otherwise fly 180 units. (Near the end, stickmen ahead of the crowd's centre
    // shoot from beyond it; those arrows live out their time.)
    size_t mostInFlight = 0;
    float farthest = 0.0f;
    // The arrows are sampled on each frame of the crossing, since one look at the end would miss
    // the peak. The loop stops at z 56, before the centre reaches the end of the zone at 60.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            const auto arrows = pads::FlyingArrows();
            mostInFlight = std::max(mostInFlight, arrows.size());
            for (const GameObject* arrow : arrows)
                farthest = std::max(farthest, arrow->transform()->position().z);
            return CrowdZ(*crowd) > 56.0f;
        },
        400, kFrame));
    EXPECT_GE(mostInFlight, 12u);
    EXPECT_GT(farthest, 55.0f);
    EXPECT_LT(farthest, 64.0f);
    ASSERT_TRUE(h.RunUntil([&] { return !crowd->GetIfIsRangeGroup(); }, 100, kFrame));
    EXPECT_NEAR(CrowdZ(*crowd), 61.0f, 0.5f) << "bows away as it leaves";
    EXPECT_EQ(crowd->GetBrainState(), BrainState::Run);
    EXPECT_EQ(CrowdSpeed(*crowd), kRunSpeed);
    // Waits out the lifetime of an arrow shot just before the bows went away. The cast drops a
    // part of a frame, which the two extra frames make up for.
    h.Step(static_cast<int>(ArrowController::LIFETIME / kFrame) + 2, kFrame);
    EXPECT_TRUE(pads::FlyingArrows().empty()) << "no more volleys";
    EXPECT_EQ(crowd->GetNumberOfStickman(), 12);
    EXPECT_EQ(pads::Problems(h), "");
}

TEST_F(RangerPadRunTest, ReenteringDoesNotArmTheCrowdAgainButLeavingAlwaysDisarmsIt) {
    CharacterController* crowd = Open(5);
    ASSERT_NE(crowd, nullptr);
    RangerPad* pad = MakePad<RangerPad>("RangerPad", RangerPadRecord(20.0f, 10.0f, 0, 0));
    ASSERT_NE(pad, nullptr);
    pads::Tap(h);
    ASSERT_TRUE(RunTo(*crowd, 25.0f));
    EXPECT_TRUE(crowd->GetIfIsRangeGroup());
    ASSERT_TRUE(RunTo(*crowd, 35.0f));
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());

    // The pad moves ahead of the crowd, which enters it a second time: no bows this time.
    pad->ImportData(RangerPadRecord(CrowdZ(*crowd) + 10.0f, 10.0f, 0, 0));
    // Read back from the pad, because the crowd's z at the time of the import was not kept. The
    // distances below count from here: the zone ends at start + 10 and the crowd is clear of it at
    // start + 11, so it is still inside at 9.5 and out at 12.
    const float start = pad->transform()->position().z;
    ASSERT_TRUE(RunTo(*crowd, start + 3.0f));
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());
    EXPECT_EQ(pads::Plays("ChangeToArrow"), 1);

    // Armed by other means inside it, the crowd is disarmed again as it leaves.
    crowd->SetStickmanToRange();
    ASSERT_TRUE(RunTo(*crowd, start + 9.5f));
    EXPECT_TRUE(crowd->GetIfIsRangeGroup());
    ASSERT_TRUE(RunTo(*crowd, start + 12.0f));
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());
    EXPECT_EQ(crowd->GetBrainState(), BrainState::Run);
}

TEST_F(RangerPadRunTest, TheFinishDetectorPastTheCratesPutsTheBowsAway) {
    CharacterController* crowd = Open(5);
    ASSERT_NE(crowd, nullptr);
    RangerPad* pad = MakePad<RangerPad>("RangerPad", RangerPadRecord(20.0f, 10.0f, 0, 0));
    ASSERT_NE(pad, nullptr);
    // These frames have to come before the zone is switched off: setting a pad up decides from its
    // length whether the collider is enabled, so an earlier switch could be undone.
    h.Step(2, kFrame);  // started, and so set up once more
    // Without its zone, only the detector (at z 34, a unit deep) can disarm the crowd.
    pad->_collider->SetEnabled(false);
    pads::Tap(h);
    crowd->SetStickmanToRange();
    // At z 32 the crowd's collider reaches only to 33, short of the detector, so the bows must
    // still be out; at 34 its centre is level with the detector.
    ASSERT_TRUE(RunTo(*crowd, 32.0f));
    EXPECT_TRUE(crowd->GetIfIsRangeGroup());
    ASSERT_TRUE(RunTo(*crowd, 34.0f));
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());
    EXPECT_EQ(crowd->GetBrainState(), BrainState::Run);
}

}  // namespace

/*
 * Checks how a row of jump pads is laid out from a record, how it takes a second record, what
 * touching it does to stickmen, and how it copes with bad input. Rows are made through the shared
 * pad helpers and then fed further records with ImportData, which changes the existing row in
 * place. Pads that a smaller record does not need stay in the row's list, inactive, so the tests
 * look at active pads and list size separately. The touch test also relies on the audio log, which
 * it clears once before the row appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/SoundTemplates.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/level/StageObjectLimits.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/JumpPad.h"
#include "platform/audio/AudioMixer.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/stage_objects/PadTestSupport.h"

namespace {

using pads::JumpPadRecord;
using pads::kFrame;
using pads::MakePad;

// The local x of every active pad, in list order.
std::vector<float> ActivePadsX(const JumpPad& row) {
    std::vector<float> xs;
    // Pads hidden by a smaller record are still in the list, so its size alone does not tell how
    // many are in use.
    for (const Ref<GameObject>& pad : row._pads) {
        if (pad->activeSelf()) xs.push_back(pad->transform()->localPosition().x);
    }
    return xs;
}

class JumpPadTest : public ::testing::Test {
protected:
    EngineHarness h;
};

TEST_F(JumpPadTest, PadsLieAcrossTheRowCentredOnItsOriginOnTheRoad) {
    struct Case {
        int pads;
        std::vector<float> xs;
    };
    // Pads are 2.5 apart and pad i of n lies at (i - (n - 1) / 2) * 2.5. For n = 4 the first is at
    // -1.5 * 2.5 = -3.75, and an odd n puts one pad at 0. Zero pads is a valid row.
    const Case cases[] = {
        {4, {-3.75f, -1.25f, 1.25f, 3.75f}},
        {1, {0.0f}},
        {2, {-1.25f, 1.25f}},
        {3, {-2.5f, 0.0f, 2.5f}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pads);
        // The record's height is ignored: pads lie on the road.
        JumpPad* row = MakePad<JumpPad>(
            "JumpPad",
            R"({"Postion":{"x":1.5,"y":4.0,"z":66.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"NumberOfPads":)" +
                std::to_string(c.pads) + "}");
        ASSERT_NE(row, nullptr);
        ExpectNear(row->transform()->position(), {1.5f, 0.0f, 66.0f});
        EXPECT_EQ(row->_numberOfPad, c.pads);
        // Each case has its own new row, so the list holds just what its record asked for. The
        // inactive template is not part of it.
        EXPECT_EQ(row->_pads.size(), static_cast<size_t>(c.pads));
        const std::vector<float> xs = ActivePadsX(*row);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-5f) << i;
        EXPECT_FALSE(row->_padTemplate->activeSelf());
    }
}

TEST_F(JumpPadTest, AnotherRecordReusesThePadsItHasAndMakesOnlyTheMissingOnes) {
    JumpPad* row = MakePad<JumpPad>("JumpPad", JumpPadRecord(20.0f, 4));
    ASSERT_NE(row, nullptr);
    // Kept to compare identity later: a pad that was destroyed and made again could have the right
    // position and still be the wrong object.
    std::vector<GameObject*> first;
    for (const Ref<GameObject>& pad : row->_pads)
        first.push_back(pad.Get());

    row->ImportData(JumpPadRecord(20.0f, 2));
    ASSERT_EQ(row->_pads.size(), 4u) << "the list never shrinks";
    // Exact comparison works because multiples of 1.25 have exact float values.
    EXPECT_EQ(ActivePadsX(*row), (std::vector<float>{-1.25f, 1.25f}));
    EXPECT_FALSE(row->_pads[2]->activeSelf());
    EXPECT_FALSE(row->_pads[3]->activeSelf());

    row->ImportData(JumpPadRecord(30.0f, 5));
    ASSERT_EQ(row->_pads.size(), 5u);
    // Growing from two active pads to five wakes the two hidden ones and creates just the fifth.
    // Reused pads are also moved: the first goes from -3.75 to -1.25 and then to -5.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(row->_pads[i].Get(), first[i]) << i;
    EXPECT_EQ(ActivePadsX(*row), (std::vector<float>{-5.0f, -2.5f, 0.0f, 2.5f, 5.0f}));
    for (const Ref<GameObject>& pad : row->_pads)
        EXPECT_EQ(pad->transform()->parent(), row->transform());

    // Exported, the record says where the row stands now.
    row->transform()->SetPosition({-2.0f, 0.0f, 44.0f});
    std::string id, data;
    row->ExportData(id, data);
    EXPECT_EQ(id, "JumpPad");
    // Compared as text, so member order and number format count as well as the values.
    EXPECT_EQ(
        data,
        R"({"Postion":{"x":-2.0,"y":0.0,"z":44.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"NumberOfPads":5})");
}

// Thirty stickmen standing on the row when it appears all touch it in the same step.
TEST_F(JumpPadTest, ThirtyStickmenTouchingAtOnceAllJumpAndTheSoundPlaysOnce) {
    EnsureSoundVibrationManager();
    // Has to come before the stickman prefabs are loaded from Resources below.
    CrowdTemplates::RegisterCrowdTemplates();
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(GameConstants::GROUND_LAYER);
    auto* floor = ground->AddComponent<BoxCollider>();
    // Puts the floor's upper face at y 0, where the stickmen's feet and the pads are.
    floor->SetCenter({0.0f, -0.5f, 0.0f});
    floor->SetSize({40.0f, 1.0f, 40.0f});

    const GameObject* original = Resources::Load(CrowdTemplates::STICKMAN);
    std::vector<SingleStickmanController*> stickmen;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Three lines of ten: x runs from -4.5 to 4.5 and z from -1 to 1, around the place
            // where the row will appear.
            const Vector3 at(-4.5f + static_cast<float>(column), 0.0f,
                             -1.0f + static_cast<float>(row));
            GameObject* go = Object::Instantiate(original, at, Math::Identity());
            stickmen.push_back(go->GetComponent<SingleStickmanController>());
        }
    }
    // Neither an enemy stickman nor something else on the player's layer jumps.
    GameObject* enemy = Object::Instantiate(Resources::Load(CrowdTemplates::ENEMY_STICKMAN),
                                            Vector3(0.5f, 0.0f, 0.0f), Math::Identity());
    GameObject* crate = GameObject::Create("NotAStickman");
    crate->SetLayer(GameConstants::PLAYER_LAYER);
    crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    // Crate and enemy share their spots with player stickmen of the middle line, at x -0.5 and
    // 0.5. Since those do jump, position cannot be why these two don't.
    crate->transform()->SetPosition({-0.5f, 0.25f, 0.0f});
    h.Step(5, kFrame);
    for (const SingleStickmanController* s : stickmen)
        ASSERT_FALSE(s->_isJumping);
    // Drops anything logged during set-up. The log is not cleared again, so the count at the end
    // of the test covers both rounds of jumps.
    AudioMixer::log().Clear();

    JumpPad* row = MakePad<JumpPad>("JumpPad", JumpPadRecord(0.0f, 4));
    ASSERT_NE(row, nullptr);
    h.Step(3, kFrame);
    int jumping = 0;
    for (const SingleStickmanController* s : stickmen)
        jumping += s->_isJumping ? 1 : 0;
    EXPECT_EQ(jumping, 30);
    EXPECT_FALSE(enemy->GetComponent<SingleStickmanController>()->_isJumping);
    EXPECT_EQ(pads::Plays("Jump"), 1);
    EXPECT_TRUE(row->_isSoundPlayed);

    // The row moves away before they land (on it they would jump again) and comes back under
    // them once they stand: they all jump again, in silence, since the sound is for the first
    // stickman ever.
    row->ImportData(JumpPadRecord(20.0f, 4));
    // The wait has to outlast the one-second jump, or stickmen still in the air would be counted
    // as jumping again.
    h.Step(70, kFrame);
    for (const SingleStickmanController* s : stickmen)
        ASSERT_FALSE(s->_isJumping) << "a jump lasts a second";
    // The same row returns, still remembering that its sound was played. A new row would not show
    // that the memory survives an import.
    row->ImportData(JumpPadRecord(0.0f, 4));
    h.Step(3, kFrame);
    jumping = 0;
    for (const SingleStickmanController* s : stickmen)
        jumping += s->_isJumping ? 1 : 0;
    EXPECT_EQ(jumping, 30);
    EXPECT_EQ(pads::Plays("Jump"), 1);
}

TEST_F(JumpPadTest, BadRecordsAreLoggedWithTheFieldAndFallBackWithoutACrash) {
    struct Case {
        const char* name;
        std::string record;
        const char* field;  // named in the error line
        int pads;           // active afterwards
        Vector3 position;   // of the row afterwards
    };
    const std::string p = pads::Place(0.0f, 0.0f, 50.0f);
    // Three outcomes are told apart. A count out of range is clamped, to 0 or to the maximum, and
    // the rest of the record applies. A rotation without length is replaced, while position and
    // count are taken. A record that cannot be read is refused whole, so the row keeps its 2 pads
    // at z 10.
    const Case cases[] = {
        {"negative count", "{" + p + R"(,"NumberOfPads":-3})", "NumberOfPads", 0, {0, 0, 50}},
        {"huge count",
         "{" + p + R"(,"NumberOfPads":2000000000})",
         "NumberOfPads",
         StageObjectLimits::kMaxJumpPads,
         {0, 0, 50}},
        // A member of the wrong type spoils the record: the row keeps what it had.
        {"wrong type", "{" + p + R"(,"NumberOfPads":"four"})", "NumberOfPads", 2, {0, 0, 10}},
        {"NaN written as null",
         R"({"Postion":{"x":null,"y":0.0,"z":50.0},"NumberOfPads":3})",
         "Postion",
         2,
         {0, 0, 10}},
        {"rotation of no length",
         R"({"Postion":{"x":0.0,"y":0.0,"z":50.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0},"NumberOfPads":3})",
         "Rotation",
         3,
         {0, 0, 50}},
        {"not JSON", "NumberOfPads=4", "JumpPad", 2, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a count and a z that differ from those in the bad records, so that keeping
        // the old values and taking the new ones look different.
        JumpPad* row = MakePad<JumpPad>("JumpPad", JumpPadRecord(10.0f, 2));
        ASSERT_NE(row, nullptr);
        // Cleared after the row is made, so that the single error expected below comes from the
        // import under test.
        h.ClearLog();
        row->ImportData(c.record);
        int errors = 0;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Error) continue;
            ++errors;
            EXPECT_NE(line.message.find("JumpPad"), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(c.field), std::string::npos) << line.message;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(static_cast<int>(ActivePadsX(*row).size()), c.pads);
        ExpectNear(row->transform()->position(), c.position);
        const Quaternion q = row->transform()->rotation();
        // A quaternion of all zeros has length 0 and describes no rotation, so the row must end up
        // with a unit one.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Runs the row for two frames on its fallback values, so a crash that shows up after the
        // import is caught too.
        h.Step(2, kFrame);
    }
}

}  // namespace

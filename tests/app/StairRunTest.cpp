// The game binary plays a short road into each stair, headless, with the crowd set by the unit
// upgrade in the stored data: a small crowd stops low, a middling one mid-stair, a tall pyramid
// reaches the chest of either stair. What the session holds at the end (the trace) and the win
// event (analytics) say how far it got.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Case {
    int stage;  // tests/fixtures/stairs: 1 the x5 stair, 2 the x10 stair
    int stickmen;
    float multiplier;
    bool chest;
};

class StairRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(StairRunTest, ThePyramidClimbsAsFarAsItsRowsReachAndTheWinIsReported) {
    const Case& c = GetParam();
    GameRun game("stairrun-" + std::to_string(c.stickmen));
    // The stage to play and the crowd: one stickman per unit level, and one more.
    game.SavePlayer(c.stickmen - 1, c.stage);
    // 14 s: the road, the run-up, the climb (and the chest), the 3 s before the win.
    const ProgramRun run = game.Play(GameRun::Fixture("stairs"), 840, GameRun::TapAt(0.5f));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("LevelMaker: building stage asset " + std::to_string(c.stage)),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    nlohmann::json last;
    for (const nlohmann::json& frame : game.Trace()) {
        if (frame.is_object() && frame.contains("session")) last = frame;
    }
    ASSERT_TRUE(last.contains("session")) << "no frame of the trace holds the session";
    const nlohmann::json& session = last["session"];
    EXPECT_EQ(session["IsLevelEnded"], true) << session.dump();
    EXPECT_EQ(session["IsWin"], true) << session.dump();
    EXPECT_EQ(session["ReachedEndLevel"], true) << session.dump();
    EXPECT_EQ(session["IsReachedChest"], c.chest) << session.dump();
    EXPECT_FLOAT_EQ(session["StairMultiplier"].get<float>(), c.multiplier) << session.dump();
    EXPECT_FLOAT_EQ(session["BaseUnitCount"].get<float>(), static_cast<float>(c.stickmen))
        << "the stickmen taken, not the clones: " << session.dump();

    int wins = 0;
    for (const nlohmann::json& event : game.Analytics()) {
        if (!event.is_object() || event["event"] != "Gameplay_Win_Stage_" + std::to_string(c.stage))
            continue;
        ++wins;
        EXPECT_FLOAT_EQ(event["params"]["unit_score"].get<float>(), static_cast<float>(c.stickmen));
    }
    EXPECT_EQ(wins, 1);
}

// 6 stickmen form 4 rows (x1.4); 40 form 12 and stop at x3.0; from 122 on the x5 stair and 257
// on the x10 stair the pyramid outgrows the steps and opens the chest.
INSTANTIATE_TEST_SUITE_P(Crowds, StairRunTest,
                         ::testing::Values(Case{1, 6, 1.4f, false}, Case{1, 40, 3.0f, false},
                                           Case{1, 122, 5.0f, true}, Case{2, 257, 10.0f, true}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return "Stage" + std::to_string(param.param.stage) + "_" +
                                    std::to_string(param.param.stickmen) + "Stickmen";
                         });

}  // namespace

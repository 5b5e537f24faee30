// The game run from its binary, headless, on the pad fixture's stage 1: a jump pad before a gap
// in the road, then a ranger pad ending in two wooden crates. The frame trace says how many
// members the crowd had where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Sample {
    int members = 0;
    float z = 0.0f;
};

TEST(PadRunTest, TheCrowdJumpsTheGapWholeAndPaysForTheCratesItRams) {
    GameRun game("padrun");
    game.SavePlayer(39);  // forty stickmen
    const ProgramRun run = game.Play(GameRun::Fixture("pads"), 1100, GameRun::TapAt(1.0f));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("LevelMaker: building stage asset 1"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(GameRun::WithoutKeyWarning(run.output).find("[warning]"), std::string::npos)
        << run.output;

    std::vector<Sample> trace;
    for (const nlohmann::json& frame : game.Trace()) {
        if (frame.contains("members"))
            trace.push_back({frame["members"].get<int>(), frame["position"][2].get<float>()});
    }
    ASSERT_FALSE(trace.empty());
    // The jump pad stands at z 66, the gap runs from 70 to 76; the ranger pad from 110 to its
    // crates at 130.
    float lastZ = 0.0f;
    int beforeCrates = 0, afterCrates = 0;
    for (const Sample& s : trace) {
        if (s.z > 1.0f && s.z < 126.0f) {
            EXPECT_EQ(s.members, 40) << "at z " << s.z;
        }
        if (s.z < 126.0f) beforeCrates = s.members;
        if (s.z > 126.0f && s.z < 134.0f) afterCrates = s.members;
        if (s.z > 134.0f) {
            EXPECT_EQ(s.members, afterCrates) << "at z " << s.z;
        }
        lastZ = s.z;
    }
    EXPECT_EQ(beforeCrates, 40);
    EXPECT_LT(afterCrates, 40) << "the crates cost the crowd what the arrows left of them";
    EXPECT_GT(afterCrates, 0);
    EXPECT_GT(lastZ, 200.0f) << "the crowd ran the whole road";
}

}  // namespace

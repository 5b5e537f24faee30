// The game binary plays a stage of gates headless, from the first tap to the last gate: the crowd's
// count in the frame trace goes through every gate it should and skips the one it should.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

// The stage (tests/fixtures/gates): +10 across the road at z 15, x2 at z 40, then side by side
// at z 70 a -5 (left) and a x2 (right), of which the crowd running down the middle takes one.
TEST(GateRun, TheCrowdGrowsThroughTheGatesOfAStage) {
    GameRun game("gaterun");
    // 7 s: the pair at z 70 is reached about 6 s after the tap.
    const ProgramRun run = game.Play(GameRun::Fixture("gates"), 420, GameRun::TapAt(0.5f));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LevelMaker: building stage asset 1"), std::string::npos)
        << run.output;

    // The counts the crowd went through, each once, from its start (before it, it counts 0).
    std::vector<int> counts;
    nlohmann::json last;
    for (const nlohmann::json& frame : game.Trace()) {
        if (!frame.contains("members")) continue;
        last = frame;
        const int members = frame["members"].get<int>();
        if (counts.empty() && members == 0) continue;
        if (counts.empty() || counts.back() != members) counts.push_back(members);
    }
    // The trace says what the game holds: the stage built, the stickmen shown, the session.
    ASSERT_TRUE(last.contains("session")) << last.dump();
    EXPECT_EQ(last["stage"], 1) << last.dump();
    // A loss at a gate lowers the count and leaves the stickmen shown; a gain shows them all.
    EXPECT_EQ(last["visible"], last["members"] == 17 ? 22 : 44) << last.dump();
    const nlohmann::json& session = last["session"];
    EXPECT_EQ(session["StageID"], 1) << last.dump();
    EXPECT_EQ(session["IsLevelStarted"], true) << last.dump();
    EXPECT_EQ(session["IsLevelEnded"], false) << last.dump();
    EXPECT_GT(session["TimePlayedInSec"].get<float>(), 5.0f) << last.dump();
    EXPECT_GT(session["DistanceTraveledPercent"].get<float>(), 0.5f) << last.dump();
    for (const char* field : {"IsWin", "ReachedEndLevel", "BaseUnitCount", "StairMultiplier",
                              "IsReachedChest", "BonusUnit", "UnitLeft"})
        EXPECT_TRUE(session.contains(field)) << field << " in " << last.dump();
    std::ostringstream seen;
    for (int count : counts)
        seen << count << " ";
    SCOPED_TRACE("counts: " + seen.str());
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 11);
    EXPECT_EQ(counts[2], 22);
    EXPECT_TRUE(counts[3] == 17 || counts[3] == 44) << "one of the two gates side by side";
}

}  // namespace

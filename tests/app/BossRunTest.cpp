// The game binary plays a boss stage headless, as a player would: a tap starts the run, the crowd
// reaches the boss at the end of a short road (tests/fixtures/boss), the game freezes under the
// bonus board, a tap on its button picks the bonus and the fight is won or lost. The frame trace's
// session and the analytics file say how it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

class BossRunTest : public ::testing::Test {
protected:
    BossRunTest() : game_("bossrun") {}

    // Plays stage `stage` with `unitLevel` bought for `seconds`: a tap to start at 0.5 s, and a
    // tap on the board's button at `boardTap` s, when the crowd has long arrived and the game
    // is frozen.
    ProgramRun Play(int stage, int unitLevel, float boardTap, float seconds) {
        game_.SavePlayer(unitLevel, stage);
        const int frames = static_cast<int>(seconds * 60.0f);
        return game_.Play(GameRun::Fixture("boss"), frames,
                          GameRun::TapAt(0.5f) + ", " + GameRun::TapAt(boardTap, 0.5f, 0.16f), "",
                          7, 120);
    }

    // The frames of the trace that hold the session.
    std::vector<nlohmann::json> Trace() const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& row : game_.Trace()) {
            if (row.is_object() && row.contains("session")) out.push_back(row);
        }
        return out;
    }

    // The analytics events whose name starts with `prefix`.
    std::vector<nlohmann::json> Events(const std::string& prefix) const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : game_.Analytics()) {
            if (e.is_object() && e["event"].get<std::string>().rfind(prefix, 0) == 0)
                out.push_back(e);
        }
        return out;
    }

    GameRun game_;
};

// Stage 4: a +30 gate, then a 10 s fight with a blow every 2 s against fifty and thirty and the
// bonus: the crowd outlasts the boss.
TEST_F(BossRunTest, ABigCrowdOutlastsTheBossAndTheWinCountsItsSurvivors) {
    const ProgramRun run = Play(4, 49, 5.0f, 22.0f);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LevelMaker: building stage asset 4"), std::string::npos);

    const std::vector<nlohmann::json> trace = Trace();
    ASSERT_FALSE(trace.empty());
    // The crowd arrives before the board's tap, and nothing moves until it.
    float arrived = -1.0f;
    int arrivalMembers = 0;
    for (const nlohmann::json& row : trace) {
        const float t = row["time"].get<float>();
        if (row["session"]["ReachedEndLevel"] == true && arrived < 0.0f) {
            arrived = t;
            arrivalMembers = row["members"].get<int>();
        }
        if (arrived >= 0.0f && t < 5.0f) {
            EXPECT_EQ(row["members"].get<int>(), arrivalMembers) << "at " << t;
        }
    }
    EXPECT_GT(arrived, 1.0f);
    EXPECT_LT(arrived, 5.0f);
    EXPECT_EQ(arrivalMembers, 80);

    const nlohmann::json& last = trace.back();
    const nlohmann::json& session = last["session"];
    EXPECT_EQ(session["IsLevelEnded"], true) << last.dump();
    EXPECT_EQ(session["IsWin"], true) << last.dump();
    const int bonus = session["BonusUnit"].get<int>();
    EXPECT_TRUE(bonus == 10 || bonus == 40 || bonus == 80) << bonus;
    const int left = session["UnitLeft"].get<int>();
    EXPECT_GT(left, 0) << last.dump();
    EXPECT_LT(left, 80 + bonus) << "the boss's blows cost the crowd some";
    EXPECT_EQ(last["members"].get<int>(), left) << "every survivor was in the fight";
    EXPECT_EQ(last["scenes"].front(), "WinScene") << last.dump();

    const auto wins = Events("Gameplay_Win_Stage_4");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["params"]["bonus_unit"], bonus) << wins[0].dump();
    EXPECT_EQ(wins[0]["params"]["unit_left"], left) << wins[0].dump();
    EXPECT_TRUE(Events("Gameplay_Lose_Stage").empty());
}

// Stage 8: no gate, a long fight with a blow every 1.6 s: the lone stickman and its bonus fall.
TEST_F(BossRunTest, ASmallCrowdFallsToTheBossAndTheLossIsABossLoss) {
    const ProgramRun run = Play(8, 0, 5.0f, 50.0f);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("fights the second boss"), std::string::npos) << run.output;

    const std::vector<nlohmann::json> trace = Trace();
    ASSERT_FALSE(trace.empty());
    const nlohmann::json& last = trace.back();
    const nlohmann::json& session = last["session"];
    EXPECT_EQ(session["IsLevelEnded"], true) << last.dump();
    EXPECT_EQ(session["IsWin"], false) << last.dump();
    EXPECT_EQ(session["ReachedEndLevel"], true) << last.dump();
    const int bonus = session["BonusUnit"].get<int>();
    EXPECT_TRUE(bonus == 10 || bonus == 40 || bonus == 80) << bonus;
    EXPECT_LE(last["members"].get<int>(), 0);
    EXPECT_EQ(last["scenes"].front(), "LoseScene") << last.dump();

    const auto losses = Events("Gameplay_Lose_Stage_8");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["params"]["status"], "boss") << losses[0].dump();
    EXPECT_EQ(losses[0]["params"]["bonus_unit"], bonus) << losses[0].dump();
    EXPECT_TRUE(Events("Gameplay_Win_Stage").empty());
}

}  // namespace

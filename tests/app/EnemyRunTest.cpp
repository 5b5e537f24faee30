// The game binary run headless over stages of enemies (tests/fixtures/enemies), short roads of 80
// with the stair at the end; a tap starts the run and the crowd runs straight on.
//   1: a group whose record is broken (left out, with an error line), then 8 melee enemies at
//      z 45 before a crowd of 30, which wins and runs on to the stair;
//   2: 60 melee enemies at z 30 before a crowd of 5, which is wiped out;
//   3: 10 archers at z 60, 5 arrows a second; 5: a tower of 10 at z 60, 5 arrows every 0.8 s.
// Both shoot at a crowd of 30 from 35 units (plus the crowd's collider) away.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Frame {
    int members = -1;
    float z = 0.0f;
};

struct EnemyRun {
    ProgramRun program;
    std::vector<Frame> frames;
    nlohmann::json session;  // of the last frame
    std::vector<nlohmann::json> analytics;
};

class EnemyRunTest : public ::testing::Test {
protected:
    static EnemyRun Play(int stage, int crowd, int frames) {
        GameRun game("enemyrun-" + std::to_string(stage));
        game.SavePlayer(crowd - 1, stage);
        EnemyRun run;
        run.program = game.Play(GameRun::Fixture("enemies"), frames, GameRun::TapAt(0.5f));
        for (const nlohmann::json& j : game.Trace()) {
            if (!j.is_object() || !j.contains("members")) continue;
            run.frames.push_back({j["members"].get<int>(), j["position"][2].get<float>()});
            if (j.contains("session")) run.session = j["session"];
        }
        run.analytics = game.Analytics();
        return run;
    }

    // How many times the run logged the analytics event `name`.
    static int Count(const EnemyRun& run, const std::string& name) {
        int n = 0;
        for (const nlohmann::json& e : run.analytics)
            n += e.is_object() && e.value("event", "") == name ? 1 : 0;
        return n;
    }

    // Error lines of the run.
    static std::vector<std::string> Errors(const ProgramRun& run) {
        std::vector<std::string> out;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("[error]") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    // The fewest members the crowd had while it was still more than `distance` short of `z`
    // (from its first frame with members: before it, the count reads 0).
    static int FewestBefore(const std::vector<Frame>& frames, float z, float distance) {
        int fewest = -1;
        bool started = false;
        for (const Frame& f : frames) {
            started = started || f.members > 0;
            if (started && f.z < z - distance && (fewest < 0 || f.members < fewest))
                fewest = f.members;
        }
        return fewest;
    }
};

TEST_F(EnemyRunTest, ACrowdThatBeatsAMeleeGroupRunsOnToTheEnd) {
    const EnemyRun run = Play(1, 30, 540);
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output.substr(0, 4000);
    EXPECT_NE(run.program.output.find("LevelMaker: building stage asset 1"), std::string::npos);
    // The broken group is named once, and left out; the rest of the stage stands.
    const std::vector<std::string> errors = Errors(run.program);
    ASSERT_EQ(errors.size(), 1u) << run.program.output.substr(0, 4000);
    EXPECT_NE(errors[0].find("MeleeEnemy"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("NumberOfStickman"), std::string::npos) << errors[0];

    ASSERT_FALSE(run.frames.empty());
    // Past where the broken group would stand (z 20), up to where the group of 8 sees it.
    EXPECT_EQ(FewestBefore(run.frames, 45.0f, 16.0f), 30) << "something fought it on the way";
    EXPECT_LT(run.frames.back().members, 30) << "the fight cost members";
    EXPECT_GT(run.frames.back().members, 0);
    ASSERT_TRUE(run.session.is_object());
    EXPECT_EQ(run.session["ReachedEndLevel"], true) << run.session.dump();
    EXPECT_EQ(run.session["BaseUnitCount"], run.frames.back().members) << run.session.dump();
}

TEST_F(EnemyRunTest, ACrowdThatLosesToAMeleeGroupLosesTheLevel) {
    const EnemyRun run = Play(2, 5, 300);
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output.substr(0, 4000);
    EXPECT_TRUE(Errors(run.program).empty()) << run.program.output.substr(0, 4000);
    ASSERT_TRUE(run.session.is_object());
    EXPECT_EQ(run.session["IsLevelEnded"], true) << run.session.dump();
    EXPECT_EQ(run.session["IsWin"], false) << run.session.dump();
    EXPECT_EQ(run.session["ReachedEndLevel"], false) << run.session.dump();
    EXPECT_GE(Count(run, "Gameplay_Lose_Stage_2"), 1);
}

TEST_F(EnemyRunTest, ArchersAndTowersShootTheCrowdBeforeItComesClose) {
    struct Case {
        int stage;
        const char* enemy;
    };
    for (const Case& c : {Case{3, "archers"}, Case{5, "tower"}}) {
        SCOPED_TRACE(c.enemy);
        const EnemyRun run = Play(c.stage, 30, 300);
        ASSERT_EQ(run.program.exitCode, 0) << run.program.output.substr(0, 4000);
        EXPECT_TRUE(Errors(run.program).empty()) << run.program.output.substr(0, 4000);
        // Out of reach of the shots, the crowd is whole; short of the enemy's charge, it is not.
        EXPECT_EQ(FewestBefore(run.frames, 60.0f, 40.0f), 30);
        const int beforeContact = FewestBefore(run.frames, 60.0f, 10.0f);
        EXPECT_LT(beforeContact, 30) << "no arrow hit";
        EXPECT_GT(beforeContact, 0);
    }
}

}  // namespace

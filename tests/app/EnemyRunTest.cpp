// The game binary run headless over stages of enemies (tests/fixtures/enemies), short roads of 80
// with the stair at the end; a tap starts the run and the crowd runs straight on.
//   1: a group whose record is broken (left out, with an error line), then 8 melee enemies at
//      z 45 before a crowd of 30, which wins and runs on to the stair;
//   2: 60 melee enemies at z 30 before a crowd of 5, which is wiped out;
//   3: 10 archers at z 60, 5 arrows a second; 5: a tower of 10 at z 60, 5 arrows every 0.8 s.
// Both shoot at a crowd of 30 from 35 units (plus the crowd's collider) away.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Frame {
    int members = -1;
    float z = 0.0f;
};

struct GameRun {
    ProgramRun program;
    std::vector<Frame> frames;
    nlohmann::json session;  // of the last frame
    std::string analytics;
};

class EnemyRunTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    GameRun Play(int stage, int crowd, int frames) {
        dir_ = fs::temp_directory_path() /
               ("stickfolk-enemyrun-" + std::to_string(stage) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "prefs.json")
            << R"({"PlayerProgress": "{\"SaveName\":\"PlayerProgress\",\"UnlockedLevel\":)" << stage
            << R"(,\"TimePlayedPerLevel\":1}",)"
            << R"("PlayerUpgrades": "{\"SaveName\":\"PlayerUpgrades\",\"UnitUpgradeLevel\":)"
            << crowd - 1 << R"(,\"IncomeUpgradeLevel\":0,\"CurrentColor\":5}"})";
        std::ofstream(dir_ / "tap.json") << R"([{"time": 0.5, "type": "down", "fx": 0.5, "fy": 0.4},
                                                {"time": 0.6, "type": "up"}])";
        GameRun run;
        run.program = RunProgram(
            STICKFOLK_BINARY,
            "--headless --frames " + std::to_string(frames) + " --dt 0.016667 --seed 7 --assets " +
                (fs::path(STICKFOLK_SOURCE_DIR) / "tests/fixtures/enemies").string() +
                " --data-dir " + (dir_ / "data").string() + " --input-script " +
                (dir_ / "tap.json").string() + " --trace " + (dir_ / "trace.jsonl").string());
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("members")) continue;
            run.frames.push_back({j["members"].get<int>(), j["position"][2].get<float>()});
            if (j.contains("session")) run.session = j["session"];
        }
        std::ifstream analytics(dir_ / "data" / "analytics.jsonl");
        run.analytics.assign(std::istreambuf_iterator<char>(analytics),
                             std::istreambuf_iterator<char>());
        return run;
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

    fs::path dir_;
};

TEST_F(EnemyRunTest, ACrowdThatBeatsAMeleeGroupRunsOnToTheEnd) {
    const GameRun run = Play(1, 30, 540);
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
    const GameRun run = Play(2, 5, 300);
    ASSERT_EQ(run.program.exitCode, 0) << run.program.output.substr(0, 4000);
    EXPECT_TRUE(Errors(run.program).empty()) << run.program.output.substr(0, 4000);
    ASSERT_TRUE(run.session.is_object());
    EXPECT_EQ(run.session["IsLevelEnded"], true) << run.session.dump();
    EXPECT_EQ(run.session["IsWin"], false) << run.session.dump();
    EXPECT_EQ(run.session["ReachedEndLevel"], false) << run.session.dump();
    EXPECT_NE(run.analytics.find(R"("event":"Gameplay_Lose_Stage_2")"), std::string::npos)
        << run.analytics;
}

TEST_F(EnemyRunTest, ArchersAndTowersShootTheCrowdBeforeItComesClose) {
    struct Case {
        int stage;
        const char* enemy;
    };
    for (const Case& c : {Case{3, "archers"}, Case{5, "tower"}}) {
        SCOPED_TRACE(c.enemy);
        const GameRun run = Play(c.stage, 30, 300);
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

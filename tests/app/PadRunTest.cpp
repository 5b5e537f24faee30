// The game run from its binary, headless, on the pad fixture's stage 1: a jump pad before a gap
// in the road, then a ranger pad ending in two wooden crates. The frame trace says how many
// members the crowd had where.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    int members = 0;
    float z = 0.0f;
};

class PadRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("stickfolk-padrun-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const fs::path source(STICKFOLK_SOURCE_DIR);
        fs::create_directories(dir_ / "assets");
        fs::copy(source / "tests" / "fixtures" / "pads" / "LevelData",
                 dir_ / "assets" / "LevelData");
        fs::copy(source / "assets" / "LevelThemeData", dir_ / "assets" / "LevelThemeData");
        fs::create_directories(dir_ / "data");
        // Forty stickmen: the unit upgrade at level 39.
        std::ofstream(dir_ / "data" / "prefs.json")
            << R"({"PlayerUpgrades": "{\"SaveName\":\"PlayerUpgrades\",\"UnitUpgradeLevel\":39,\"IncomeUpgradeLevel\":0,\"CurrentColor\":5}"})";
        std::ofstream(dir_ / "tap.json") << R"([{"time": 1.0, "type": "down", "fx": 0.5, "fy": 0.4},
                                                {"time": 1.2, "type": "up"}])";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<Sample> Trace() const {
        std::vector<Sample> out;
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto row = nlohmann::json::parse(line, nullptr, false);
            if (row.is_discarded() || !row.contains("members")) continue;
            out.push_back({row["members"].get<int>(), row["position"][2].get<float>()});
        }
        return out;
    }

    fs::path dir_;
};

TEST_F(PadRunTest, TheCrowdJumpsTheGapWholeAndPaysForTheCratesItRams) {
    const ProgramRun run = RunProgram(
        STICKFOLK_BINARY,
        "--headless --seed 7 --dt 0.0166667 --frames 1100 --assets " + (dir_ / "assets").string() +
            " --data-dir " + (dir_ / "data").string() + " --input-script " +
            (dir_ / "tap.json").string() + " --trace " + (dir_ / "trace.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("LevelMaker: building stage asset 1"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;

    const std::vector<Sample> trace = Trace();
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

// The game binary run headless over stages of bridges (tests/fixtures/bridges): a road, a gap with
// a bridge over it, road again and the stair. A tap starts the run; the crowd runs straight on.
// Stage 1 spans its gap with sliding platforms wide enough to carry the middle of the road at
// every moment; stage 2 with a drawbridge whose button lies in the middle of the road before it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr float kGapStart = 40.0f;
constexpr float kRoadEnd = 89.0f;
// A fresh start with 24 unit upgrades: a crowd of 25.
constexpr int kCrowd = 25;

struct Frame {
    int members = -1;
    float z = 0.0f;
};

class BridgeRunTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("stickfolk-bridgerun-" + std::to_string(GetParam()) +
                                            "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        const int asked = GetParam() == 0 ? 2 : 1;
        std::ofstream(dir_ / "data" / "prefs.json")
            << R"({"PlayerProgress": "{\"SaveName\":\"PlayerProgress\",\"UnlockedLevel\":)" << asked
            << R"(,\"TimePlayedPerLevel\":1}",)"
            << R"("PlayerUpgrades": "{\"SaveName\":\"PlayerUpgrades\",\"UnitUpgradeLevel\":)"
            << kCrowd - 1 << R"(,\"IncomeUpgradeLevel\":0,\"CurrentColor\":5}"})";
        std::ofstream(dir_ / "tap.json") << R"([{"time": 0.5, "type": "down", "fx": 0.5, "fy": 0.4},
                                                {"time": 0.6, "type": "up"}])";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<Frame> Trace() const {
        std::vector<Frame> frames;
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line);
            Frame f;
            if (j.contains("members")) {
                f.members = j["members"].get<int>();
                f.z = j["position"][2].get<float>();
            }
            frames.push_back(f);
        }
        return frames;
    }

    fs::path dir_;
};

TEST_P(BridgeRunTest, TheCrowdCrossesTheBridgeWhole) {
    const ProgramRun run = RunProgram(
        STICKFOLK_BINARY, "--headless --frames 600 --seed 7 --assets " +
                              (fs::path(STICKFOLK_SOURCE_DIR) / "tests/fixtures/bridges").string() +
                              " --data-dir " + (dir_ / "data").string() + " --input-script " +
                              (dir_ / "tap.json").string() + " --trace " +
                              (dir_ / "trace.jsonl").string());
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    EXPECT_NE(run.output.find("LevelMaker: building stage asset"), std::string::npos);
    // Nothing went wrong on the way, least of all in setting the bridge up.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
    }

    const std::vector<Frame> frames = Trace();
    ASSERT_EQ(frames.size(), 600u);
    float farthest = 0.0f;
    int fewest = kCrowd;
    bool crossed = false;
    for (const Frame& f : frames) {
        if (f.members < 0) continue;
        farthest = std::max(farthest, f.z);
        if (f.z > 1.0f) fewest = std::min(fewest, f.members);
        crossed = crossed || f.z > kGapStart + 12.0f;
    }
    EXPECT_TRUE(crossed) << "never got past the gap; farthest " << farthest;
    EXPECT_GT(farthest, kRoadEnd - 5.0f) << "did not reach the stair";
    EXPECT_GE(fewest, kCrowd - 2) << "the crowd lost members on the way";
}

INSTANTIATE_TEST_SUITE_P(Stages, BridgeRunTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& stage) {
                             return stage.param == 1 ? std::string("MovingBridge")
                                                     : std::string("Drawbridge");
                         });

}  // namespace

// The game binary run headless over stages of bridges (tests/fixtures/bridges): a road, a gap with
// a bridge over it, road again and the stair. A tap starts the run; the crowd runs straight on.
// Stage 1 spans its gap with sliding platforms wide enough to carry the middle of the road at
// every moment; stage 2 with a drawbridge whose button lies in the middle of the road before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

constexpr float kGapStart = 40.0f;
constexpr float kRoadEnd = 89.0f;
// A fresh start with 24 unit upgrades: a crowd of 25.
constexpr int kCrowd = 25;

struct Frame {
    int members = -1;
    float z = 0.0f;
};

class BridgeRunTest : public ::testing::TestWithParam<int> {};

TEST_P(BridgeRunTest, TheCrowdCrossesTheBridgeWhole) {
    GameRun game("bridgerun-" + std::to_string(GetParam()));
    game.SavePlayer(kCrowd - 1, GetParam() == 0 ? 2 : 1);
    const ProgramRun run = game.Play(GameRun::Fixture("bridges"), 600, GameRun::TapAt(0.5f));
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    EXPECT_NE(run.output.find("LevelMaker: building stage asset"), std::string::npos);
    // Nothing went wrong on the way, least of all in setting the bridge up.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
    }

    std::vector<Frame> frames;
    for (const nlohmann::json& j : game.Trace()) {
        Frame f;
        if (j.contains("members")) {
            f.members = j["members"].get<int>();
            f.z = j["position"][2].get<float>();
        }
        frames.push_back(f);
    }
    ASSERT_EQ(frames.size(), 600u + GameRun::kStartUpFrames);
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

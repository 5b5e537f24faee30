// The start-up from the outside: "Main", then "Loading", then the play scene, within a second when
// the services answer at once and within the start-up's bounds when every one of them is slow.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Start {
    const char* name;
    const char* remote;  // the remote-configuration file
    const char* adsSdk;  // the ad SDK stand-in's file
    double playBy;       // seconds from start to the play scene
    bool quiet;          // no error line (analytics that is never ready says so)
};

class StartUpRunTest : public ::testing::TestWithParam<Start> {};

TEST_P(StartUpRunTest, GoesFromMainThroughLoadingToThePlayScene) {
    const Start& s = GetParam();
    GameRun run(std::string("startup-") + s.name);
    std::ofstream(run.dir() / "remote.json") << s.remote;
    std::ofstream(run.data() / "ads_sdk.json") << s.adsSdk;
    const ProgramRun played = run.Play(GameRun::Fixture("plain_road"), 300, "",
                                       "--remote-config " + (run.dir() / "remote.json").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;

    // The scenes in the order they were the main one.
    std::vector<std::string> order;
    double opened = -1.0;
    for (const nlohmann::json& frame : run.Trace()) {
        const nlohmann::json& scenes = frame["scenes"];
        if (scenes.empty()) continue;
        const std::string main = scenes.back();
        if (order.empty() || order.back() != main) order.push_back(main);
        if (main == "GamePlayScene" && opened < 0.0) opened = frame["time"].get<double>();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Main", "Loading", "GamePlayScene"}));
    EXPECT_GT(opened, 0.0);
    EXPECT_LE(opened, s.playBy);
    EXPECT_NE(played.output.find("Finish Wait For Show Ad"), std::string::npos) << played.output;
    if (s.quiet) {
        EXPECT_EQ(played.output.find("[error]"), std::string::npos) << played.output;
    }
}

// Slow: analytics is never ready (so nothing is fetched) and the app-open ad, tried because the
// placements never arrived, never loads: 3 s for the services, 5 s for the ad, and the hand-over.
INSTANTIATE_TEST_SUITE_P(
    Services, StartUpRunTest,
    ::testing::Values(Start{"AtOnce", R"({"values": {}})", "{}", 1.0, true},
                      Start{"AllSlow", R"({"analytics": {"never_answers": true}})",
                            R"({"app_open": {"never_answers": true}})", 3.0 + 5.0 + 1.0, false}),
    [](const ::testing::TestParamInfo<Start>& param) { return std::string(param.param.name); });

}  // namespace

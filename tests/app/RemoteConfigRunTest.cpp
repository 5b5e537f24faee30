// The remote configuration from the outside: a run served a file of remote values plays by them,
// one whose fetch fails or comes too late plays by the defaults, and says so in its log and its
// analytics.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Case {
    const char* name;
    const char* remote;     // the remote-configuration file
    const char* modelLine;  // what the spinner of the obstacle fixture shows
    const char* valuesLine;
    bool interstitialOnWin;  // the win screen of stage 1 asks for an interstitial
    const char* fetchEvent;  // an analytics event of the fetch's failure
};

class RemoteConfigRunTest : public ::testing::TestWithParam<Case> {};

// Events after the first one named `after`.
std::vector<std::string> NamesAfter(const std::vector<nlohmann::json>& events,
                                    const std::string& after) {
    std::vector<std::string> out;
    bool seen = false;
    for (const nlohmann::json& e : events) {
        if (seen) out.push_back(e["event"]);
        if (e["event"] == after) seen = true;
    }
    return out;
}

TEST_P(RemoteConfigRunTest, TheRunPlaysByTheValuesItWasServed) {
    const Case& c = GetParam();
    // The obstacle fixture's spinner chooses its model when the stage is built.
    {
        GameRun run(std::string("remote-model-") + c.name);
        std::ofstream(run.dir() / "remote.json") << c.remote;
        const ProgramRun played =
            // A fetch that never comes in time holds the start-up for its whole bound, and the
            // app-open ad (tried when the placements never arrived) on top of it.
            run.Play(GameRun::Fixture("obstacles"), 480, "",
                     "--dev --remote-config " + (run.dir() / "remote.json").string());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_NE(played.output.find(c.modelLine), std::string::npos) << played.output;
        if (c.valuesLine != nullptr) {
            EXPECT_NE(played.output.find(c.valuesLine), std::string::npos) << played.output;
        } else {
            EXPECT_EQ(played.output.find("Remote values:"), std::string::npos) << played.output;
        }
        const std::vector<nlohmann::json> events = run.Analytics();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0]["event"], "Splash_Show");
        bool fetchEventSeen = false;
        for (const nlohmann::json& e : events)
            fetchEventSeen |= c.fetchEvent != nullptr && e["event"] == c.fetchEvent;
        EXPECT_EQ(fetchEventSeen, c.fetchEvent != nullptr);
    }
    // Ten stickmen win stage 1 on the stair; the win screen shows an interstitial only when the
    // player is past the remote level.
    GameRun run(std::string("remote-win-") + c.name);
    run.SavePlayer(9);
    std::ofstream(run.dir() / "remote.json") << c.remote;
    const ProgramRun played = run.Play(GameRun::Fixture("stairs"), 900, GameRun::TapAt(0.5f),
                                       "--remote-config " + (run.dir() / "remote.json").string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::vector<std::string> after = NamesAfter(run.Analytics(), "Gameplay_Win_Stage_1");
    const std::vector<std::string> expected =
        c.interstitialOnWin ? std::vector<std::string>{"Ads_impression_201", "InterClose"}
                            : std::vector<std::string>{};
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fetches, RemoteConfigRunTest,
    ::testing::Values(
        Case{"Served", R"({"values": {"level_before_inter_sec": 0, "obstacle_model_set": 2}})",
             "obstacle model set 2 shows CrossSet",
             "level_before_inter_sec 0, is_required_internet False, is_toggle_policy False, "
             "ad_time_out 7, obstacle_model_set 2",
             true, nullptr},
        Case{"Failed",
             R"({"values": {"level_before_inter_sec": 0, "obstacle_model_set": 2},
                 "fetch": {"error_code": 1, "error_message": "throttled"}})",
             "obstacle model set 1 shows BarSet",
             "time_between_inter_sec 18, level_before_inter_sec 2, is_required_internet True, "
             "is_toggle_policy False, ad_time_out 7, obstacle_model_set 1",
             false, "FirebaseRCH_Fetch_ErrorCode_1"},
        // The start-up waits three seconds; this answer would come after the runs have ended.
        Case{"Late",
             R"({"values": {"level_before_inter_sec": 0, "obstacle_model_set": 2},
                 "fetch": {"delay_sec": 20}})",
             "obstacle model set 1 shows BarSet", nullptr, false, nullptr}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

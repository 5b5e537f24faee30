// Every way an ad can go wrong, played whole from the outside: the ad SDK stand-in is told to fail
// one way (ads_sdk.json in the player's data folder), a stage is played to its result screen, the
// tester presses the screen's button once it is there (found in the trace's buttons) and the run
// goes on to the next play scene. Whatever the ad does, the result screen carries on within the
// ad's time-out, every ad callback is answered once (the analytics events of its outcome appear
// once or not at all), the coins are credited once and right (the multiplier only after a finished
// rewarded ad), and nothing is logged as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Fault {
    const char* name;
    const char* adsSdk;      // the stand-in's settings
    bool bossWin;            // a boss win claimed with a rewarded ad, else a stair win
    double maxWaitSeconds;   // the result screen's button is there within this after the win
    const char* shownEvent;  // the event of a shown ad, once, or none
};

class AdFaultRunTest : public ::testing::TestWithParam<Fault> {};

int Count(const std::vector<nlohmann::json>& events, const std::string& name) {
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const nlohmann::json& e) { return e["event"] == name; }));
}

// When the stage was won, timed as the input of GameRun::Play is.
double WinTime(const std::vector<nlohmann::json>& trace) {
    for (const nlohmann::json& frame : trace)
        if (frame.contains("session") && frame["session"]["IsWin"] == true)
            return frame["time"].get<double>() - GameRun::PlaySceneOpened(trace);
    return -1.0;
}

TEST_P(AdFaultRunTest, TheResultScreenGoesOnAndPaysOnce) {
    const Fault& f = GetParam();
    // Stage 1's stair past the remote interstitial level (0), or stage 4's boss with a big crowd.
    const char* fixture = f.bossWin ? "boss" : "stairs";
    const int stage = f.bossWin ? 4 : 1;
    const int unitLevel = f.bossWin ? 49 : 9;
    const char* button = f.bossWin ? "ClaimRewardWithAdButton" : "NextLevelButton";
    std::string input = GameRun::TapAt(0.5f);
    if (f.bossWin) input += ", " + GameRun::TapAt(5.0f, 0.5f, 0.16f);
    const auto prepare = [&](GameRun& run) {
        run.SavePlayer(unitLevel, stage);
        std::ofstream(run.data() / "ads_sdk.json") << f.adsSdk;
        std::ofstream(run.dir() / "remote.json") << R"({"values": {"level_before_inter_sec": 0}})";
        return "--remote-config " + (run.dir() / "remote.json").string();
    };

    std::pair<double, std::string> seen;
    {
        GameRun look(std::string("adfault-look-") + f.name);
        const std::string extra = prepare(look);
        const ProgramRun run = look.Play(GameRun::Fixture(fixture), 3000, input, extra);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<nlohmann::json> trace = look.Trace();
        seen = GameRun::FirstButton(trace, button);
        ASSERT_GE(seen.first, 0.0) << "no " << button << " in 50 s";
        const double won = WinTime(trace);
        ASSERT_GE(won, 0.0);
        EXPECT_LE(seen.first - won, f.maxWaitSeconds) << "the screen waited too long for the ad";
    }

    GameRun game(std::string("adfault-") + f.name);
    const std::string extra = prepare(game);
    const int frames = static_cast<int>((seen.first + 12.0) * 60.0);
    const ProgramRun run =
        game.Play(GameRun::Fixture(fixture), frames,
                  input + ", " + GameRun::ClickAt(seen.first + 0.3, seen.second), extra);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const std::vector<nlohmann::json> trace = game.Trace();
    ASSERT_FALSE(trace.empty());
    const nlohmann::json& last = trace.back();
    EXPECT_EQ(last["scenes"], nlohmann::json::array({"GamePlayScene"})) << last.dump();
    EXPECT_EQ(last["session"]["IsLevelStarted"], false) << "the next play waits on its menu";

    const std::vector<nlohmann::json> events = game.Analytics();
    if (f.shownEvent != nullptr) {
        EXPECT_EQ(Count(events, f.shownEvent), 1);
    }
    EXPECT_EQ(Count(events, "InterClose"), f.shownEvent != nullptr && !f.bossWin ? 1 : 0);
    const bool rewarded =
        f.bossWin && std::string(f.shownEvent ? f.shownEvent : "") == "RewardedComplete";
    EXPECT_EQ(Count(events, "RewardedComplete"), rewarded ? 1 : 0);

    // Coins: credited once, and by the multiplier only after a finished rewarded ad.
    const float coins = last["coins"].get<float>();
    EXPECT_FLOAT_EQ(game.Prefs()["PlayerInventory"]["Coin"].get<float>(), coins);
    if (!f.bossWin) {
        // The stair's coins: units x (multiplier + 0.1 a unit level).
        nlohmann::json ended;
        for (const nlohmann::json& frame : trace)
            if (frame.contains("session") && frame["session"]["StageID"] == 1 &&
                frame["session"]["IsWin"] == true)
                ended = frame["session"];
        ASSERT_TRUE(ended.is_object());
        EXPECT_FLOAT_EQ(coins, ended["BaseUnitCount"].get<float>() *
                                   (ended["StairMultiplier"].get<float>() + 0.9f));
    } else if (rewarded) {
        // Stage 4's boss pays 500, times the zone under the arrow.
        EXPECT_TRUE(coins == 1000.0f || coins == 1500.0f || coins == 2500.0f) << coins;
    } else {
        EXPECT_FLOAT_EQ(coins, 500.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AdFaultRunTest,
    ::testing::Values(
        Fault{"NoFill", R"({"interstitial": {"fill": false}})", false, 1.5, nullptr},
        Fault{"SlowFillPastTheTimeOut", R"({"interstitial": {"load_delay_sec": 12}})", false, 8.5,
              nullptr},
        Fault{"LoadNeverAnswers", R"({"interstitial": {"never_answers": true}})", false, 8.5,
              nullptr},
        Fault{"ShowFails", R"({"interstitial": {"show_fails": true}})", false, 2.0, nullptr},
        Fault{"InterstitialShown", R"({})", false, 4.0, "Ads_impression_201"},
        // The time-out lets the screen go on; the load lands after the player left it.
        Fault{"LoadLandsAfterTheScreenIsGone", R"({"interstitial": {"load_delay_sec": 9}})", false,
              8.5, nullptr},
        Fault{"RewardedClosedEarly", R"({"rewarded": {"result": "closed_early"}})", true, 6.0,
              nullptr},
        Fault{"RewardedFinished", R"({"rewarded": {"result": "finished"}})", true, 6.0,
              "RewardedComplete"}),
    [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

}  // namespace

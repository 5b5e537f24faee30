// The popups from the outside: the settings popup opened from the main menu stores the switch it
// was given and reports it, and a run without the network, where the remote configuration
// requires it, stops under the no-internet popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

int Count(const std::vector<nlohmann::json>& events, const std::string& name) {
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const nlohmann::json& e) { return e["event"] == name; }));
}

bool HasScene(const nlohmann::json& frame, const std::string& scene) {
    for (const nlohmann::json& s : frame["scenes"])
        if (s == scene) return true;
    return false;
}

TEST(PopupsRunTest, SoundSwitchedOffInTheSettingsIsStoredAndReported) {
    std::pair<double, std::string> settings;
    {
        GameRun look("popups-look");
        look.SavePlayer(0, 3);
        const ProgramRun run = look.Play(GameRun::Fixture("stairs"), 60, "");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        settings = GameRun::FirstButton(look.Trace(), "SettingButton");
        ASSERT_GE(settings.first, 0.0) << "the main menu shows no settings button";
    }
    GameRun game("popups-settings");
    game.SavePlayer(0, 3);
    const std::string popup = "/SettingController/Canvas/Card/";
    const ProgramRun run = game.Play(GameRun::Fixture("stairs"), 150,
                                     GameRun::ClickAt(1.0, settings.second) + ", " +
                                         GameRun::ClickAt(1.5, popup + "Switches/SoundButton") +
                                         ", " + GameRun::ClickAt(2.0, popup + "CloseButton"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    const std::vector<nlohmann::json> trace = game.Trace();
    ASSERT_FALSE(trace.empty());
    // The popup was up, with its switches in reach, and is gone.
    EXPECT_EQ(GameRun::FirstButton(trace, "SoundButton").second, popup + "Switches/SoundButton");
    EXPECT_FALSE(HasScene(trace.back(), "Setting")) << trace.back().dump();
    EXPECT_EQ(trace.back()["session"]["IsLevelStarted"], false) << "no tap reached the menu";

    const nlohmann::json stored = game.Prefs()["PlayerSetting"];
    ASSERT_TRUE(stored.is_object()) << game.Prefs().dump();
    EXPECT_EQ(stored["IsSoundOn"], false);
    EXPECT_EQ(stored["IsMusicOn"], true);
    EXPECT_EQ(stored["IsVibrationOn"], true);
    const std::vector<nlohmann::json> events = game.Analytics();
    EXPECT_EQ(Count(events, "Home_Btn_Setting_Tap"), 1);
    EXPECT_EQ(Count(events, "GameSetting_Sound_Off"), 1);
    EXPECT_EQ(Count(events, "GameSetting_Sound_On"), 0);
}

// The crowd runs from half a second; the first check, 125 frames in, finds no network and the
// game stops under the popup for the rest of the run.
TEST(PopupsRunTest, WithoutTheNetworkARunThatNeedsItStopsUnderTheNoInternetPopup) {
    GameRun game("popups-offline");
    game.SavePlayer(9);
    std::ofstream(game.dir() / "remote.json") << R"({"values": {"is_required_internet": true}})";
    const ProgramRun run =
        game.Play(GameRun::Fixture("stairs"), 400, GameRun::TapAt(0.5f),
                  "--offline --remote-config " + (game.dir() / "remote.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Network: offline"), std::string::npos) << run.output;

    const std::vector<nlohmann::json> trace = game.Trace();
    ASSERT_EQ(trace.size(), 400u + GameRun::kStartUpFrames);
    int opened = -1, play = -1;
    for (size_t i = 0; i < trace.size() && opened < 0; ++i) {
        if (play < 0 && HasScene(trace[i], "GamePlayScene")) play = static_cast<int>(i) + 1;
        if (HasScene(trace[i], "NoInternet")) opened = static_cast<int>(i) + 1;
    }
    ASSERT_GT(opened, 0) << "the popup never opened";
    // The watcher starts with the remote values, before the play scene opens, and first looks
    // 125 frames later.
    EXPECT_GE(opened, 125);
    EXPECT_LE(opened, play + 125);
    EXPECT_TRUE(HasScene(trace.back(), "NoInternet"));
    EXPECT_TRUE(trace.back()["buttons"].empty()) << "nothing can be pressed under it";

    // Running before it, frozen after it.
    const nlohmann::json& before = trace[static_cast<size_t>(opened) - 10];
    const nlohmann::json& under = trace[static_cast<size_t>(opened) + 5];
    const nlohmann::json& last = trace.back();
    ASSERT_TRUE(before.contains("position") && last.contains("position"));
    EXPECT_TRUE(before["session"]["IsLevelStarted"].get<bool>());
    EXPECT_LT(before["position"][2].get<double>(), under["position"][2].get<double>());
    EXPECT_EQ(under["position"], last["position"]);
    EXPECT_EQ(under["session"]["TimePlayedInSec"], last["session"]["TimePlayedInSec"]);
}

}  // namespace

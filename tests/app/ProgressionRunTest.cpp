// A player's loop from the outside: the run ends, the result screen counts the reward up, the
// player presses its button (found, as a tester would, among the trace's on-screen buttons) and
// the next play scene opens through the loading scene on the stage the result stored, with the
// coins credited and saved.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Seen {
    double time;
    std::string path;
};

// The first frame on which a button whose path ends in `name` takes a tap, timed as the input
// of GameRun::Play is.
std::optional<Seen> FirstButton(const std::vector<nlohmann::json>& trace, const std::string& name) {
    const auto [time, path] = GameRun::FirstButton(trace, name);
    if (time < 0.0) return std::nullopt;
    return Seen{time, path};
}

// Whether some frame has `scene` on the stack.
bool Showed(const std::vector<nlohmann::json>& trace, const std::string& scene) {
    for (const nlohmann::json& frame : trace) {
        for (const nlohmann::json& s : frame["scenes"])
            if (s == scene) return true;
    }
    return false;
}

// The last frame that holds the session of `stage` before the result screen was left.
nlohmann::json LastSessionOf(const std::vector<nlohmann::json>& trace, int stage) {
    nlohmann::json last;
    for (const nlohmann::json& frame : trace) {
        if (frame.contains("session") && frame["session"]["StageID"] == stage &&
            frame["session"]["IsLevelEnded"] == true)
            last = frame;
    }
    return last;
}

struct Case {
    const char* name;
    const char* fixture;
    int stage;
    int unitLevel;
    const char* button;  // what the result screen offers
    int nextStage;       // the stage built after pressing it
    bool win;
    float boardTap = 0.0f;  // when the boss's bonus board is tapped (boss stages)
};

// The input of a run up to its result screen: a tap to start, and on a boss stage a tap on the
// bonus board's button.
std::string RunInput(const Case& c) {
    std::string events = GameRun::TapAt(0.5f);
    if (c.boardTap > 0.0f) events += ", " + GameRun::TapAt(c.boardTap, 0.5f, 0.16f);
    return events;
}

class ProgressionRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgressionRunTest, TheResultScreensButtonCreditsTheRewardAndOpensTheNextPlay) {
    const Case& c = GetParam();
    // First the run as it goes without touching the result screen, to find its button.
    float reward = 0.0f;
    Seen button;
    {
        GameRun look(std::string("progress-look-") + c.name);
        look.SavePlayer(c.unitLevel, c.stage);
        const ProgramRun run = look.Play(GameRun::Fixture(c.fixture), 2400, RunInput(c));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<nlohmann::json> trace = look.Trace();
        const std::optional<Seen> seen = FirstButton(trace, c.button);
        ASSERT_TRUE(seen) << "no " << c.button << " on screen in 40 s";
        button = *seen;
        const nlohmann::json ended = LastSessionOf(trace, c.stage);
        ASSERT_TRUE(ended.is_object());
        const nlohmann::json& s = ended["session"];
        ASSERT_EQ(s["IsWin"], c.win) << s.dump();
        if (c.win) {
            // The stair's coins: units x (multiplier + 0.1 a unit level), and the chest's.
            reward = s["BaseUnitCount"].get<float>() * (s["StairMultiplier"].get<float>() +
                                                        0.1f * static_cast<float>(c.unitLevel)) +
                     (s["IsReachedChest"] == true ? 250.0f : 0.0f);
        } else if (s["ReachedEndLevel"] == true) {
            reward = 50.0f;  // a boss fight lost pays a little
        }
        // Nothing is credited before the button is pressed.
        EXPECT_EQ(trace.back()["coins"], 0) << trace.back().dump();
    }

    GameRun game(std::string("progress-") + c.name);
    game.SavePlayer(c.unitLevel, c.stage);
    const int frames = static_cast<int>((button.time + 8.0) * 60.0);
    const ProgramRun run =
        game.Play(GameRun::Fixture(c.fixture), frames,
                  RunInput(c) + ", " + GameRun::ClickAt(button.time + 0.3, button.path));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const std::vector<nlohmann::json> trace = game.Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_TRUE(Showed(trace, "Loading"));
    const nlohmann::json& last = trace.back();
    EXPECT_EQ(last["scenes"], nlohmann::json::array({"GamePlayScene"})) << last.dump();
    EXPECT_EQ(last["stage"], c.nextStage) << last.dump();
    EXPECT_EQ(last["session"]["StageID"], c.nextStage) << last.dump();
    EXPECT_EQ(last["session"]["IsLevelStarted"], false) << "waits on the main menu";
    EXPECT_FLOAT_EQ(last["coins"].get<float>(), reward) << last.dump();

    const nlohmann::json prefs = game.Prefs();
    EXPECT_FLOAT_EQ(prefs["PlayerInventory"]["Coin"].get<float>(), reward) << prefs.dump();
    EXPECT_EQ(prefs["PlayerProgress"]["UnlockedLevel"], c.nextStage) << prefs.dump();
    EXPECT_EQ(prefs["PlayerProgress"]["TimePlayedPerLevel"], c.win ? 1 : 2) << prefs.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Results, ProgressionRunTest,
    ::testing::Values(
        // Ten stickmen climb the x5 stair of stage 1; "next" opens stage 2.
        Case{"StairWin", "stairs", 1, 9, "NextLevelButton", 2, true},
        // Five stickmen fall to a melee group of stage 2 on the road: no coins, stage 2 again.
        Case{"RoadLoss", "enemies", 2, 4, "TryAgainButton", 2, false},
        // A lone stickman falls to the boss of stage 8: the fight lost pays 50.
        Case{"BossLoss", "boss", 8, 0, "TryAgainButton", 8, false, 5.0f}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

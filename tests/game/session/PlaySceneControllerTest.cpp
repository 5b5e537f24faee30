/*
 * Runs the play scene from a stored progress record through menu, first touch and the end of an
 * attempt, and checks what it leaves behind. A test writes the record, loads the scene, drives the
 * session by touches or direct calls, then compares the session's data, the saved progress, the
 * analytics log and the screens that open. The log grows over all scene openings of a test, and
 * the event hub and its listeners also outlive a scene. The wrapping of stage numbers and the
 * reward amounts are checked on their own, without a scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/crowd/CharacterController.h"
#include "game/crowd/InputManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/LoseSceneController.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "game/session/WinSceneController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/AdsManager.h"
#include "shell/ScenesManager/Manager.h"
#include "tests/game/session/PlaySceneTestBase.h"

using Kestrelway::ScenesManager::Manager;

namespace {

// Open gives the session, Tap plays the finger, and Events and EventsNamed read back the
// analytics. A session pointer is good until the next scene load, so tests that open several times
// take a new one.
class PlaySceneControllerTest : public PlaySceneTestBase {
protected:
    void StoreProgress(int level, int attempts = 1) {
        PlayerPrefs::SetString("PlayerProgress",
                               R"({"SaveName":"PlayerProgress","UnlockedLevel":)" +
                                   std::to_string(level) + R"(,"TimePlayedPerLevel":)" +
                                   std::to_string(attempts) + "}");
    }
    // The record has to be stored before the load, since the scene picks its stage from it during
    // activation. No frame is stepped here, so the caller sees the session as activation left it.
    PlaySceneController* Open(int storedLevel, int attempts = 1) {
        StoreProgress(storedLevel, attempts);
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        return PlaySceneController::Instance();
    }
    // Every analytics event so far, in order.
    std::vector<nlohmann::ordered_json> Events() {
        // The log holds one JSON object per line and is read from the start on each call. The
        // ordered type keeps the keys as written, which the tests on parameter order rely on.
        std::ifstream in(std::filesystem::path(h.dataDir()) / "analytics.jsonl");
        std::vector<nlohmann::ordered_json> events;
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::ordered_json::parse(line));
        return events;
    }
    // Finds events from earlier openings of the same test too. Callers that open several times
    // therefore use a name with the stage in it, take the last match, or compare counts.
    std::vector<nlohmann::ordered_json> EventsNamed(const std::string& name) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& e : Events()) {
            if (e["event"] == name) out.push_back(e);
        }
        return out;
    }
    // The finger stays down for two frames, so the press is seen in a frame before the release
    // arrives.
    void Tap() {
        Input::InjectPointerDown(0, {540.0f, 500.0f});
        h.Step(2);
        Input::InjectPointerUp(0);
        h.Step(1);
    }

    EngineHarness h;
};

TEST(PlaySceneWrapTest, StageNumbersLoopWithPeriodFortyAfterForty) {
    // Up to 40 a stage is its own asset; above that it is the remainder by 40, so 79 gives 39 and
    // 121 gives 1. The ends differ: 40 stays 40, but 80 gives 0.
    const std::pair<int, int> cases[] = {{1, 1},   {39, 39}, {40, 40}, {41, 1},
                                         {79, 39}, {80, 0},  {81, 1},  {121, 1}};
    for (auto [stage, asset] : cases)
        EXPECT_EQ(PlaySceneController::WrapStageNumber(stage), asset) << stage;
}

TEST_F(PlaySceneControllerTest, ActivationBuildsTheWrappedStageAndReportsTheUnwrappedOne) {
    for (int stored : {40, 41, 80, 81}) {
        SCOPED_TRACE(stored);
        PlaySceneController* session = Open(stored);
        ASSERT_NE(session, nullptr);
        // What the player and the analytics see is the stored number; what gets built and themed
        // is the wrapped one. For 41 that means stage 41 on asset 1.
        EXPECT_EQ(session->GetSessionData()->StageID, stored);
        EXPECT_EQ(session->GetRewardData()->CurrentLevel, stored);
        const int asset = PlaySceneController::WrapStageNumber(stored);
        EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), asset);
        EXPECT_EQ(session->GetThemeController()->RequestedLevel(), asset);
        // The log also holds the openings of the earlier rounds, so the last event is the one for
        // this round.
        EXPECT_EQ(EventsNamed("Home_Show").back()["params"],
                  (nlohmann::ordered_json{{"stage_id", stored}}));
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(PlaySceneControllerTest, BoxedStageNumberIsPlayedUnwrappedAndAWinUnlocksTheNext) {
    Open(3);
    h.Step(30);
    Manager::Load(PlaySceneController::GAMEPLAY_SCENE, 57);
    // The load takes some frames, and until it is done the session of stage 3 may still be there,
    // or none at all. So the wait asks for a session and for its stage number.
    ASSERT_TRUE(h.RunUntil(
        [] {
            return PlaySceneController::Instance() != nullptr &&
                   PlaySceneController::Instance()->GetSessionData()->StageID == 57;
        },
        100));
    PlaySceneController* session = PlaySceneController::Instance();
    // Wrapped, 57 would have been 17.
    EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), 57)
        << "no wrapping for a boxed number";
    // The next stage counts from the one played, 57, and not from the stored 3.
    session->WinLevel(session->GetRewardData());
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 58);
    // Reads the record back from the store over the one in memory, so the check after it sees what
    // was saved.
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 58) << "stored, not only in memory";
}

TEST_F(PlaySceneControllerTest, TheMenuAccumulatesHomeViewTimeUntilTheFirstTouch) {
    PlaySceneController* session = Open(1);
    h.Step(60, 0.05f);
    EXPECT_FALSE(session->IsLevelStarted());
    // 60 frames of 0.05 s make 3 s; the tolerance is a little over one frame.
    EXPECT_NEAR(session->GetSessionData()->HomeViewTime, 3.0f, 0.06f);
    EXPECT_EQ(session->GetSessionData()->TimePlayedInSec, 0.0f);
    EXPECT_TRUE(EventsNamed("Home_Btn_TapToPlay_Tap").empty());

    int started = 0;
    GameEventsManager::Instance()->RegisterGamePlayEvent(
        GamePlayEvents::OnLevelStarted,
        GameEventsManager::GamePlayCallback([&](const std::any&) { ++started; }));
    Tap();
    Tap();  // a second touch does not start it again
    EXPECT_TRUE(session->IsLevelStarted());
    EXPECT_EQ(started, 1);
    const auto events = Events();
    ASSERT_GE(events.size(), 3u);
    const auto tap = EventsNamed("Home_Btn_TapToPlay_Tap");
    ASSERT_EQ(tap.size(), 1u);
    EXPECT_EQ(tap[0]["params"], (nlohmann::ordered_json{{"stage_id", 1}}));
    const auto view = EventsNamed("Home_View");
    ASSERT_EQ(view.size(), 1u);
    EXPECT_NEAR(view[0]["params"]["screen_view_time"].get<double>(), 3.0, 0.1);
    // The play clock starts with the first touch, so the few frames stepped within the two taps
    // are enough to move it off the 0 checked before.
    EXPECT_GT(session->GetSessionData()->TimePlayedInSec, 0.0f);
}

TEST_F(PlaySceneControllerTest, TouchesOnTheInterfaceDoNotStartTheLevel) {
    PlaySceneController* session = Open(1);
    // A button covering the whole screen catches the finger.
    GameObject* blocker = GameObject::Create("Blocker");
    blocker->AddComponent<RectTransform>();
    blocker->AddComponent<Canvas>();
    GameObject* image = GameObject::Create("Image");
    // Anchors from corner to corner stretch the image over the whole canvas, so the finger lands
    // on it wherever Tap puts it.
    image->AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    image->AddComponent<Image>();
    image->transform()->SetParent(blocker->transform(), false);
    Tap();
    EXPECT_FALSE(session->IsLevelStarted());
}

TEST_F(PlaySceneControllerTest, TheBannerIsAskedForOneSecondAfterActivation) {
    // A network whose banners never load.
    AdsManager::SetTestAnswers(AdsManager::TestAnswers{});
    Open(1);
    // 50 frames of 0.019 s are 0.95 s, just short of the second. Five more make 1.045 s, so the
    // request has to fall within those five. It shows up as a failed load, as no banner is on
    // offer.
    h.Step(50, 0.019f);
    EXPECT_TRUE(EventsNamed("Ads_load_fail").empty());
    h.Step(5, 0.019f);
    EXPECT_EQ(EventsNamed("Ads_load_fail").size(), 1u);
    // The answers belong to AdsManager and not to the fixture, so they would stay in force after
    // this test.
    AdsManager::SetTestAnswers(std::nullopt);
}

TEST_F(PlaySceneControllerTest, ALossAtABossStageReportsBossAndCountsTheAttempt) {
    // A boss stage and the classic one right after it, both stored as a second attempt, so the
    // loss has to bring the count to 3.
    for (int stage : {12, 13}) {
        SCOPED_TRACE(stage);
        PlaySceneController* session = Open(stage, 2);
        Tap();
        session->LoseLevel();
        const auto lose = EventsNamed("Gameplay_Lose_Stage_" + std::to_string(stage));
        ASSERT_EQ(lose.size(), 1u);
        const auto& params = lose[0]["params"];
        EXPECT_EQ(params.at("status"), stage == 12 ? "boss" : "classic");
        // Parameters in their order, integers as integers.
        std::vector<std::string> names;
        // Compares the names as a sequence: a parameter that is missing, added or moved fails the
        // test.
        for (auto it = params.begin(); it != params.end(); ++it)
            names.push_back(it.key());
        EXPECT_EQ(names, (std::vector<std::string>{"play_time_sec", "unit_score", "progress",
                                                   "status", "bonus_unit"}));
        EXPECT_TRUE(params.at("bonus_unit").is_number_integer());
        EXPECT_TRUE(params.at("play_time_sec").is_number_float());
        EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 3);
        // Compares the stored text as a whole, so the order of the members and the way numbers are
        // written are part of the check.
        EXPECT_EQ(PlayerPrefs::GetString("PlayerProgress"),
                  R"({"SaveName":"PlayerProgress","UnlockedLevel":)" + std::to_string(stage) +
                      R"(,"TimePlayedPerLevel":3})");
        // The lose screen opens on top with the session's own record.
        h.Step(1);
        auto* lossScreen =
            GameObject::Find("LoseSceneController")->GetComponent<LoseSceneController>();
        ASSERT_NE(lossScreen, nullptr);
        // Compares pointers: the screen must hold the very record of the session and not an equal
        // copy, so the level type set by the loss is seen on both sides.
        EXPECT_EQ(lossScreen->GetRewardData(), session->GetRewardData());
        EXPECT_EQ(lossScreen->GetRewardData()->GameEndLevelType,
                  stage == 12 ? EndLevelType::boss : EndLevelType::classic);
    }
}

// Stored stages below 1 play stage 1; counters at the largest int stay there.
TEST_F(PlaySceneControllerTest, StoredCountersNeverWrapAndNoStageBelowOneIsPlayed) {
    for (int stored : {0, -5, INT_MIN}) {
        SCOPED_TRACE(stored);
        PlaySceneController* session = Open(stored);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->GetSessionData()->StageID, 1);
        EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), 1);
        EXPECT_EQ(session->GetThemeController()->themeIndex(), 0);
        EXPECT_EQ(EventsNamed("Home_Show").back()["params"],
                  (nlohmann::ordered_json{{"stage_id", 1}}));
        session->WinLevel(session->GetRewardData());
        // 2 is the stage after the one played. Counting on from the stored number would have given
        // 1, -4 or a number near INT_MIN.
        EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 2);
    }
    EXPECT_EQ(ThemeSetUpController::GetThemeIndex(INT_MIN), 0);

    // Both counters start at the largest int, where adding one would overflow. The stage wraps to
    // asset 7, the remainder of 2147483647 by 40.
    PlaySceneController* session = Open(INT_MAX, INT_MAX);
    EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(),
              PlaySceneController::WrapStageNumber(INT_MAX));
    session->LoseLevel();
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, INT_MAX);
    // A win needs a new session, as the loss above has already ended this attempt.
    session = Open(INT_MAX);
    session->WinLevel(session->GetRewardData());
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, INT_MAX);
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, INT_MAX);

    // A boxed stage below 0 is no stage: the stored one is played.
    const size_t shown = EventsNamed("Home_Show").size();
    Manager::Load(PlaySceneController::GAMEPLAY_SCENE, -5);
    ASSERT_TRUE(h.RunUntil([&] { return EventsNamed("Home_Show").size() > shown; }, 100));
    EXPECT_EQ(PlaySceneController::Instance()->GetSessionData()->StageID, INT_MAX);
}

TEST_F(PlaySceneControllerTest, AnAttemptEndsExactlyOnce) {
    PlaySceneController* session = Open(5);
    int wins = 0, losses = 0;
    auto* hub = GameEventsManager::Instance();
    hub->RegisterGamePlayEvent(GamePlayEvents::OnLevelWin, GameEventsManager::GamePlayCallback(
                                                               [&](const std::any&) { ++wins; }));
    hub->RegisterGamePlayEvent(
        GamePlayEvents::OnLevelLose,
        GameEventsManager::GamePlayCallback([&](const std::any&) { ++losses; }));
    // The first call decides the attempt; the win and the second loss after it must change
    // nothing. So stage 5 stays the unlocked one, and the attempts go from 1 to 2, not to 3.
    session->LoseLevel();
    session->WinLevel(session->GetRewardData());
    session->LoseLevel();
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_TRUE(EventsNamed("Gameplay_Win_Stage_5").empty());
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 5);
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 2);

    // A new scene brings a new attempt, now with the win first. The win listener registered above
    // still counts it, so it must not be registered again.
    session = Open(6);
    session->WinLevel(session->GetRewardData());
    session->WinLevel(session->GetRewardData());
    session->LoseLevel();
    EXPECT_EQ(wins, 1) << "the hub outlives the scene, and so do its listeners";
    EXPECT_EQ(EventsNamed("Gameplay_Win_Stage_6").size(), 1u);
    EXPECT_TRUE(EventsNamed("Gameplay_Lose_Stage_6").empty());
}

TEST_F(PlaySceneControllerTest, AWinOnTheThirdAttemptReportsAThirdAndResetsTheCount) {
    PlaySceneController* session = Open(9, 3);
    // The session's own record, filled in by hand in place of a played level.
    auto reward = session->GetRewardData();
    reward->BaseUnitCount = 42;
    reward->UnitLeft = 17;
    reward->BonusUnit = 4;
    session->WinLevel(reward);
    const auto win = EventsNamed("Gameplay_Win_Stage_9");
    ASSERT_EQ(win.size(), 1u);
    // Comparing the dumped text pins the order of the parameters and the number types at once. The
    // rate is 1 / 3 attempts in float precision, unit_score is written as a float and bonus_unit
    // as an integer. The play time is 0.0 because the level was never touched.
    EXPECT_EQ(
        win[0]["params"].dump(),
        R"({"first_win_rate":0.33333334,"play_time_sec":0.0,"unit_score":42.0,"bonus_unit":4,"unit_left":17})");
    // Stage 9 opens stage 10, and the attempts go back from 3 to 1 for it.
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 10);
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 1);
    h.Step(1);
    auto* winScreen = GameObject::Find("WinSceneController")->GetComponent<WinSceneController>();
    ASSERT_NE(winScreen, nullptr);
    EXPECT_EQ(winScreen->GetRewardData(), reward);
}

TEST_F(PlaySceneControllerTest, ArrivalRecordsTheCrowdAndStopsTheClock) {
    PlaySceneController* session = Open(2);
    Tap();
    // Set once the crowd has started, which fills in its starting count.
    session->GetCharacterController()->_numberOfStickman = 35;
    int arrivals = 0;
    GameEventsManager::Instance()->RegisterGamePlayEvent(
        GamePlayEvents::OnReachEndLevel,
        GameEventsManager::GamePlayCallback([&](const std::any&) { ++arrivals; }));
    session->PlayerReachEndLevel();
    // Read right at the arrival; ten frames later the clock must show exactly the same value.
    const float played = session->GetSessionData()->TimePlayedInSec;
    h.Step(10);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(session->GetIfReachedEndLevel());
    EXPECT_TRUE(session->GetRewardData()->ReachedEndLevel);
    EXPECT_EQ(session->GetRewardData()->BaseUnitCount, 35.0f);
    EXPECT_EQ(session->GetSessionData()->TimePlayedInSec, played);
}

// Needs no scene: the amounts follow from the record's fields and the saved upgrade level. That
// level is shared by the whole process, so the test starts from the defaults and restores them at
// the end.
TEST(RewardDataTest, StairAndBossRewards) {
    SaveManager::ResetToDefaults();
    struct Stair {
        float units, multiplier;
        int upgrade;
        bool chest;
        float coins;
    };
    // The last row has no units left and pays nothing, even with a multiplier of 5 and upgrade
    // level 3.
    const Stair stairs[] = {{50, 3, 2, false, 160},
                            {50, 10, 2, true, 1010},
                            {50, 6, 0, true, 550},
                            {0, 5, 3, false, 0}};
    for (const Stair& s : stairs) {
        RewardData r;
        r.BaseUnitCount = s.units;
        r.StairMultiplier = s.multiplier;
        r.IsReachedChest = s.chest;
        // The upgrade level is not a field of the record; the amount is worked out with the one
        // SaveManager holds, so it has to be set before the call.
        SaveManager::PlayerUpgradeData->UnitUpgradeLevel = s.upgrade;
        EXPECT_FLOAT_EQ(r.GetStairRewardValue(), s.coins) << s.units << " x" << s.multiplier;
    }
    // Past stage 42,949,676 the amount no longer fits an int; it keeps growing all the same.
    const std::pair<int, float> bosses[] = {{3, 300},
                                            {4, 500},
                                            {8, 700},
                                            {40, 2300},
                                            {44, 2500},
                                            {42949676, 2147484000.0f},
                                            {42949680, 2147484200.0f},
                                            {INT_MAX, 107374182500.0f}};
    float last = 0.0f;
    for (auto [stage, coins] : bosses) {
        RewardData r;
        r.CurrentLevel = stage;
        EXPECT_FLOAT_EQ(r.GetBossRewardValue(true), coins) << stage;
        // Floats just above 2^31 lie 256 apart, and the comparison above allows a few such steps.
        // It could therefore miss a small drop between the two neighbouring large stages, which
        // this check does catch.
        EXPECT_GE(r.GetBossRewardValue(true), last) << stage;
        last = r.GetBossRewardValue(true);
        // With false the amount is a flat 50 at each of these stages.
        EXPECT_FLOAT_EQ(r.GetBossRewardValue(false), 50.0f);
    }
    SaveManager::ResetToDefaults();
}

}  // namespace

// The win and lose screens over a real play scene: the rewards they count up and credit, the ads
// they ask for (answered through the ads manager's test network), and the reload through the
// loading scene that follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/art/UiCoinBurst.h"
#include "game/level/LevelMaker.h"
#include "game/session/LoseSceneController.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/ResultScreensArt.h"
#include "game/session/SaveManager.h"
#include "game/session/WinSceneController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/TrackingManager.h"
#include "shell/LoadingController.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/ManagerObject.h"
#include "tests/game/session/PlaySceneTestBase.h"
#include "utils/MathUtils.h"

using Kestrelway::ScenesManager::Controller;
using Kestrelway::ScenesManager::Manager;
using Answers = AdsManager::TestAnswers;

namespace {

// Each test makes its own EngineHarness, calls Open once for it and then Win or Lose. Open resets
// startCoins and parts, which Sum and the checks on the stored coins rely on, so a test that loops
// over cases has to go through Open again in each of them.
class ResultScreensTest : public PlaySceneTestBase {
protected:
    // Opens the play scene on stored stage `stage` and records every change of the coins.
    PlaySceneController* Open(EngineHarness& h, int stage) {
        // The stored record is loaded before two of its fields are changed and is saved again
        // before the scene opens, so memory and the store agree on the stage whichever of them the
        // scene reads.
        SaveManager::LoadPlayerProgress();
        SaveManager::PlayerProgressData->UnlockedLevel = stage;
        SaveManager::PlayerProgressData->TimePlayedPerLevel = 1;
        SaveManager::SavePlayerProgress();
        MakeAnalyticsReady();
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        PlaySceneController* session = PlaySceneController::Instance();
        EXPECT_NE(session, nullptr);
        // Taken before the callback is added, because the callback works out each change from
        // startCoins and the parts recorded so far.
        startCoins = SaveManager::PlayerInventoryData->Coin;
        parts.clear();
        // The event passes the new total, so the change is that total less everything known before
        // it. With startCoins 0 and parts {4, 4}, a total of 12 records another 4. The callback
        // captures the fixture, which outlives the harness declared inside the test body.
        session->GetPlayerData()->OnCoinChanged += Callback<float>([this](float total) {
            const float before = startCoins + Sum();
            parts.push_back(total - before);
        });
        return session;
    }

    template <class Screen>
    static Screen* Find(const char* root) {
        // The leading slash makes this a path from the scene's root. A missing object gives null,
        // so callers assert on the result before they use it.
        GameObject* go = GameObject::Find(std::string("/") + root);
        return go != nullptr ? go->GetComponent<Screen>() : nullptr;
    }

    WinSceneController* Win(EngineHarness& h, PlaySceneController* session) {
        // The session's own reward record is passed on, so whatever a test writes into
        // GetRewardData() must be written before Win is called. The single step lets the screen
        // come up before it is looked for.
        session->WinLevel(session->GetRewardData());
        h.Step(1);
        return Find<WinSceneController>("WinSceneController");
    }
    LoseSceneController* Lose(EngineHarness& h, PlaySceneController* session) {
        session->LoseLevel();
        h.Step(1);
        return Find<LoseSceneController>("LoseSceneController");
    }

    // Runs until the play scene has been reloaded (the old one gone, a new one active).
    static bool RunToReload(EngineHarness& h, PlaySceneController* old) {
        // A Ref reads as null once its object is destroyed, which a raw pointer cannot show. Both
        // conditions are needed: at the start Instance() is still the old scene, and between the
        // two scenes there is none. Afterwards the caller's old pointer is dangling and must be
        // fetched again.
        Ref<PlaySceneController> before(old);
        return h.RunUntil(
            [&] { return before.IsNull() && PlaySceneController::Instance() != nullptr; }, 900);
    }

    float Sum() const {
        float sum = 0.0f;
        for (float p : parts)
            sum += p;
        return sum;
    }

    static int EventCount(EngineHarness& h, const std::string& name) {
        // Reads one JSON object per line and counts over the whole file, so events from earlier in
        // the same run are included. Tests that care about one ad take a count beforehand and
        // compare the difference. A file that cannot be opened counts as 0.
        std::ifstream in(std::filesystem::path(h.dataDir()) / "analytics.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (nlohmann::json::parse(line)["event"] == name) ++count;
        }
        return count;
    }

    // How many times the clip's sound started.
    static int Plays(const std::string& clip) {
        int count = 0;
        for (const AudioEvent& e : AudioMixer::log().events()) {
            // Both ways of starting a sound count; other kinds of event for the same clip do not.
            if ((e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::PlayOneShot) &&
                e.clip == clip)
                ++count;
        }
        return count;
    }

    static float SavedCoins() {
        // Parses the stored text instead of looking at the record in memory, so a reward that was
        // credited but not saved fails the check.
        return nlohmann::json::parse(PlayerPrefs::GetString("PlayerInventory"))["Coin"]
            .get<float>();
    }

    // The coins held when Open finished loading the scene; Sum() is added to it to get the
    // expected total.
    float startCoins = 0.0f;
    std::vector<float> parts;  // every change of the coins, in order
};

// ---------------------------------------------------------------------------------------------
// The win screen.

TEST_F(ResultScreensTest, AStairWinCountsUpAndCreditsTheRewardInTwentiethsAsTheCoinsLand) {
    EngineHarness h;
    PlaySceneController* session = Open(h, 1);  // too early in the game for interstitials
    const auto reward = session->GetRewardData();
    // 40 units times a stair multiplier of 2 make the 80 that the text must reach, and 80 split
    // into COIN_PARTS equal parts makes the 4 expected of each coin.
    reward->BaseUnitCount = 40.0f;
    reward->StairMultiplier = 2.0f;
    WinSceneController* win = Win(h, session);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetRewardData(), reward) << "the session's own record";
    EXPECT_TRUE(win->_normalReward.Get()->activeSelf());
    EXPECT_FALSE(win->_bossReward.Get()->activeSelf());

    // The text counts up from 0 to the reward.
    Text* amount = win->_normalRewardText.Get();
    // Holds a text only when it differs from the last one, so its size is the number of steps the
    // display went through and not the number of frames.
    std::vector<std::string> shown;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (shown.empty() || shown.back() != amount->text()) shown.push_back(amount->text());
            return amount->text() == "80";
        },
        200));
    // A text that jumped straight to the total would leave only two entries here.
    EXPECT_GT(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "0");
    EXPECT_FLOAT_EQ(win->GetFinalReward(), 80.0f);

    win->_normalNextLevelButton.Get()->Click();
    // Stops five frames short of the end of the wait, counting 60 frames to the second. What has
    // been credited by now came from landing coins and not from the settlement at the end of the
    // wait.
    h.Step(static_cast<int>(WinSceneController::COLLECT_TIME * 60.0f) - 5);
    // Every coin landed within the wait, each bringing its twentieth.
    EXPECT_EQ(parts, std::vector<float>(WinSceneController::COIN_PARTS, 4.0f));
    ASSERT_TRUE(RunToReload(h, session));
    // startCoins still holds the value from before the win, since the reload does not go through
    // Open.
    EXPECT_FLOAT_EQ(SavedCoins(), startCoins + 80.0f);
}

// Coins that land late, or never, still bring the reward: what they did not deliver is credited
// when the wait ends, and nothing after it.
TEST_F(ResultScreensTest, LateAndMissingCoinsStillCreditExactlyTheReward) {
    // The default burst lands within the wait, so these rows break it in turn: 20 coins that fly
    // for 1.5 seconds, 7 coins where 20 parts are due, and no coins at all. The total must be 80
    // in each row.
    const struct {
        const char* name;
        int coins;
        float flyTime;
    } cases[] = {{"late", 20, 1.5f}, {"missing", 7, 0.6f}, {"none", 0, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        PlaySceneController* session = Open(h, 1);
        session->GetRewardData()->BaseUnitCount = 40.0f;
        session->GetRewardData()->StairMultiplier = 2.0f;
        WinSceneController* win = Win(h, session);
        ASSERT_NE(win, nullptr);
        UiCoinBurst* burst = win->_coinCollectedEffect.Get();
        // The burst is changed before the click, because the click starts the collection that uses
        // it.
        burst->_count = c.coins;
        burst->_flyTime = c.flyTime;
        win->_normalNextLevelButton.Get()->Click();
        // Stops as soon as the loading scene is there, without waiting for the new play scene, so
        // the whole reward must have been credited and saved before the screen is left.
        ASSERT_TRUE(h.RunUntil([&] { return LoadingController::Instance() != nullptr; }, 600));
        EXPECT_FLOAT_EQ(Sum(), 80.0f);
        EXPECT_FLOAT_EQ(SavedCoins(), startCoins + 80.0f);
        // One change for each coin at most, plus one for the remainder. With 7 coins that allows 8
        // changes, and with none it allows a single credit of 80.
        EXPECT_LE(parts.size(), static_cast<size_t>(c.coins) + 1);
    }
}

// The second click comes in the same frame as the first and the third half a second later, while
// the collection is running. Neither may credit the reward again or start another reload.
TEST_F(ResultScreensTest, PressingTheButtonsAgainCollectsOnce) {
    EngineHarness h;
    PlaySceneController* session = Open(h, 1);
    session->GetRewardData()->BaseUnitCount = 40.0f;
    session->GetRewardData()->StairMultiplier = 2.0f;
    WinSceneController* win = Win(h, session);
    ASSERT_NE(win, nullptr);
    Button* next = win->_normalNextLevelButton.Get();
    next->Click();
    next->Click();
    h.Step(30);
    next->Click();
    ASSERT_TRUE(RunToReload(h, session));
    EXPECT_FLOAT_EQ(Sum(), 80.0f);
    // The log line stands for a trip through the loading scene, so a second reload would raise the
    // count even if the coins came out right.
    EXPECT_EQ(h.CountLogged("Set Loading Instance"), 1);
}

TEST_F(ResultScreensTest, TheMultiplierIsTheDialZoneUnderTheArrow) {
    const struct {
        float angle;
        int multiplier;
    } cases[] = {{175.0f, 2}, {120.0f, 2}, {93.5f, 2}, {93.0f, 5}, {70.0f, 5},
                 {60.5f, 5},  {60.0f, 3},  {30.0f, 3}, {10.0f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(WinSceneController::MultiplierAt(c.angle), c.multiplier) << c.angle;
}

// Boss stage 8 is worth 700; a finished ad multiplies it by the zone the arrow was stopped on, any
// other answer leaves it.
TEST_F(ResultScreensTest, ABossWinClaimedWithAnAdCreditsTheRewardTimesTheArrowsZone) {
    // Angle 70 is in the x5 zone, so 700 becomes 3500; 120 is in x2 for 1400 and 30 in x3 for
    // 2100. The last two rows keep angle 70, so a multiplier applied without a finished ad would
    // show up as 3500 in place of 700.
    const struct {
        float angle;
        std::optional<RewardResult::Type> answer;  // none: the ad does not load
        float credited;
    } cases[] = {{70.0f, RewardResult::Type::Finished, 3500.0f},
                 {120.0f, RewardResult::Type::Finished, 1400.0f},
                 {30.0f, RewardResult::Type::Finished, 2100.0f},
                 {70.0f, RewardResult::Type::Canceled, 700.0f},
                 {70.0f, std::nullopt, 700.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credited);
        EngineHarness h;
        PlaySceneController* session = Open(h, 8);
        h.Step(70);  // the banner's load has been answered
        session->GetRewardData()->GameEndLevelType = EndLevelType::boss;
        WinSceneController* win = Win(h, session);
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(win->_bossReward.Get()->activeSelf());
        EXPECT_FALSE(win->_normalReward.Get()->activeSelf());
        EXPECT_FALSE(win->_loseRewardButton.Get()->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(win->GetFinalReward(), 700.0f);
        const int rewardsShown = TrackingManager::Instance()->NumberOfRewardShown();
        // Taken after the banner has had its answer, so that only the rewarded ad can change the
        // number of failed loads from here on.
        const int loadFails = EventCount(h, "Ads_load_fail");
        Answers answers;
        // A row without an answer leaves the reward unset, which makes the test network fail the
        // load.
        if (c.answer) answers.reward = RewardResult(*c.answer);
        AdsManager::SetTestAnswers(answers);

        h.Step(40);
        // The angle is set and the button clicked with no step in between, so the swing cannot
        // move the arrow before the claim reads it.
        win->_arrow.Get()->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.angle});
        win->_claimRewardWithAd.Get()->Click();
        h.Step(10);
        // Ten frames have passed since the click, so an arrow that was still swinging would have
        // left the angle.
        EXPECT_NEAR(win->_arrow.Get()->transform()->localEulerAngles().z, c.angle, 0.01f)
            << "the arrow stops where it was";
        ASSERT_TRUE(h.RunUntil([&] { return LoadingController::Instance() != nullptr; }, 600));
        EXPECT_FLOAT_EQ(Sum(), c.credited);
        EXPECT_FLOAT_EQ(SavedCoins(), startCoins + c.credited);
        // An empty optional compares unequal to any value, so the row whose ad does not load
        // counts as not finished.
        const bool finished = c.answer == RewardResult::Type::Finished;
        EXPECT_EQ(TrackingManager::Instance()->NumberOfRewardShown(),
                  rewardsShown + (finished ? 1 : 0));
        // Only the row without an answer adds a failed load; a canceled ad did load and adds none.
        EXPECT_EQ(EventCount(h, "Ads_load_fail"), loadFails + (c.answer ? 0 : 1));
    }
}

// The claim button shows the reward times the zone under the swinging arrow, frame by frame.
TEST_F(ResultScreensTest, TheClaimButtonFollowsTheSwingingArrow) {
    EngineHarness h;
    PlaySceneController* session = Open(h, 8);
    session->GetRewardData()->GameEndLevelType = EndLevelType::boss;
    WinSceneController* win = Win(h, session);
    ASSERT_NE(win, nullptr);
    Transform* arrow = win->_arrow.Get()->transform();
    // Both start at the wrong end of the range, so the first angle read replaces them.
    float lowest = 360.0f, highest = 0.0f;
    std::vector<std::string> amounts;
    for (int frame = 0; frame < 120; ++frame) {
        // The angle is read before the step and the text after it: the button shows the zone of
        // the angle the arrow had when the frame began. Reading it after the step would fail in
        // the frames where the arrow crosses a border.
        const float angle = arrow->localEulerAngles().z;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        h.Step(1);
        const std::string expected = MathUtils::GetConvertedNumberToString(
            700.0f * static_cast<float>(WinSceneController::MultiplierAt(angle)));
        ASSERT_EQ(win->_bossClaimRewardText.Get()->text(), expected) << "at " << angle;
        // Adds an entry only when the amount changes, so a swing there and back gives 1400, 3500,
        // 2100, 3500, 1400, the five asked for below.
        if (amounts.empty() || amounts.back() != expected) amounts.push_back(expected);
    }
    // Angles are sampled once a frame, so the ends of the swing may fall between two samples;
    // hence the 3 degrees of tolerance.
    EXPECT_NEAR(lowest, WinSceneController::ARROW_END_ANGLE, 3.0f);
    EXPECT_NEAR(highest, WinSceneController::ARROW_START_ANGLE, 3.0f);
    EXPECT_GE(amounts.size(), 5u) << "x2, x5, x3 and back";
    // A second later the take-plain button shows, its caption fading in to half opacity.
    h.Step(40);
    ASSERT_TRUE(win->_loseRewardButton.Get()->gameObject()->activeSelf());
    EXPECT_NEAR(win->_loseItText.Get()->color().a, 0.5f, 0.01f);
}

// Taking the plain reward may cost an interstitial: however it answers, the plain reward is
// collected once.
TEST_F(ResultScreensTest, TakingThePlainRewardCollectsItOnceWhateverTheInterstitialDoes) {
    // An impression needs an ad that both loads and closes. The second row loads without being
    // shown and so counts neither an impression nor a failed load.
    const struct {
        const char* name;
        bool loads, closes;
        int impressions, loadFails;
    } cases[] = {{"shown", true, true, 1, 0},
                 {"loaded, not shown", true, false, 0, 0},
                 {"not loaded", false, false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        PlaySceneController* session = Open(h, 8);
        session->GetRewardData()->GameEndLevelType = EndLevelType::boss;
        WinSceneController* win = Win(h, session);
        ASSERT_NE(win, nullptr);
        h.Step(120);
        const int loadFails = EventCount(h, "Ads_load_fail");
        const int closed = TrackingManager::Instance()->NumberOfInterShown();
        Answers answers;
        // A finished rewarded ad is kept ready as a trap. Each zone multiplies by at least 2, so a
        // plain button that asked for that ad would credit more than 35 a part.
        answers.reward = RewardResult(RewardResult::Type::Finished);  // not asked for
        answers.interstitialLoads = c.loads;
        answers.interstitialCloses = c.closes;
        AdsManager::SetTestAnswers(answers);
        win->_loseRewardButton.Get()->Click();
        ASSERT_TRUE(RunToReload(h, session));
        // 700 in COIN_PARTS parts is 35 for each coin. Comparing the whole list also rules out a
        // second collection and a remainder credited at the end.
        EXPECT_EQ(parts, std::vector<float>(WinSceneController::COIN_PARTS, 35.0f));
        EXPECT_EQ(Plays("CoinReward"), 1) << "one burst of coins";
        EXPECT_EQ(EventCount(h, "Ads_impression_201"), c.impressions);
        // Must move together with the impressions: an interstitial that loaded but was not shown
        // does not count as shown.
        EXPECT_EQ(TrackingManager::Instance()->NumberOfInterShown(), closed + c.impressions);
        EXPECT_EQ(EventCount(h, "Ads_load_fail"), loadFails + c.loadFails);
        EXPECT_EQ(h.CountLogged("Set Loading Instance"), 1);
    }
}

// Past the first stages the stair layout waits for the interstitial's load answer.
TEST_F(ResultScreensTest, AStairWinPastTheFirstStagesShowsAnInterstitialFirst) {
    for (bool loads : {true, false}) {
        SCOPED_TRACE(loads);
        EngineHarness h;
        // Stage 3 is late enough for interstitials, unlike the stage 1 that the other stair tests
        // use to keep ads out of the way.
        PlaySceneController* session = Open(h, 3);
        h.Step(90);  // the banner's load has been answered
        const int loadFails = EventCount(h, "Ads_load_fail");
        Answers answers;
        answers.interstitialLoads = loads;
        answers.interstitialCloses = true;
        // Set before Win, because here the win itself asks for the interstitial and no button is
        // pressed. Answers set afterwards would come too late.
        AdsManager::SetTestAnswers(answers);
        WinSceneController* win = Win(h, session);
        ASSERT_NE(win, nullptr);
        // The stair layout must come up in both rows, so a failed load does not hold the screen
        // back.
        EXPECT_TRUE(win->_normalReward.Get()->activeSelf());
        EXPECT_EQ(EventCount(h, "Ads_impression_201"), loads ? 1 : 0);
        EXPECT_EQ(EventCount(h, "Ads_load_fail"), loadFails + (loads ? 0 : 1));
        EXPECT_EQ(TrackingManager::Instance()->NumberOfInterShown(), loads ? 1 : 0);
    }
}

// After a win the next stage is built, after a loss the same one, each time in a fresh play
// scene reached through the loading scene.
TEST_F(ResultScreensTest, TheResultScreensReloadThePlaySceneThroughTheLoadingScene) {
    EngineHarness h;
    std::vector<std::string> opened;
    // Added before Open so that no load is missed; the entries Open causes are cleared below. The
    // result screens add none of their own, for the lists compared further down hold just the two
    // scenes of the reload.
    Manager::onSceneLoaded() +=
        Callback<Controller*>([&](Controller* c) { opened.push_back(c->SceneName()); });
    PlaySceneController* session = Open(h, 2);
    opened.clear();
    WinSceneController* win = Win(h, session);
    ASSERT_NE(win, nullptr);
    win->_normalNextLevelButton.Get()->Click();
    ASSERT_TRUE(RunToReload(h, session));
    EXPECT_EQ(opened, (std::vector<std::string>{"Loading", "GamePlayScene"}));
    // The old session went with its scene, so the pointer is fetched again before anything is read
    // or the next reload is waited for.
    session = PlaySceneController::Instance();
    // Stage 2 was won, so the session is on 3, and the level maker is checked separately because
    // it must have built that stage as well.
    EXPECT_EQ(session->GetSessionData()->StageID, 3);
    EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), 3);

    opened.clear();
    LoseSceneController* lose = Lose(h, session);
    ASSERT_NE(lose, nullptr);
    lose->_tryAgainButton.Get()->Click();
    ASSERT_TRUE(RunToReload(h, session));
    EXPECT_EQ(opened, (std::vector<std::string>{"Loading", "GamePlayScene"}));
    session = PlaySceneController::Instance();
    EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), 3);
    // Open stored 1; after the win and the loss the count is 2, while the stage stays at 3.
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 2);
}

// A screen built without one of its references says so once, by name, and stays out of the way.
TEST_F(ResultScreensTest, AWinScreenMissingAReferenceNamesItAndDoesNothing) {
    EngineHarness h;
    // Registers a builder under the win scene's name that builds the usual screen and then drops
    // one reference. It has to be in place before Win loads the scene. The boss layout is chosen
    // below because the arrow belongs to it.
    SceneManager::RegisterScene(WinSceneController::WINSCENE_SCENE_NAME,
                                [](Scene) { ResultScreensArt::BuildWinScene()->_arrow = nullptr; });
    PlaySceneController* session = Open(h, 8);
    session->GetRewardData()->GameEndLevelType = EndLevelType::boss;
    WinSceneController* win = Win(h, session);
    ASSERT_NE(win, nullptr);
    // Runs on for 200 frames so that an error reported in every frame would be counted more than
    // once.
    h.Step(200);
    EXPECT_EQ(h.CountLogged("field '_arrow' is not set"), 1);
    EXPECT_TRUE(h.Logged("WinSceneController on \"WinSceneController\""));
    // The component has switched itself off, so its later updates cannot run into the missing
    // reference.
    EXPECT_FALSE(win->enabled());
    EXPECT_TRUE(Sum() == 0.0f && parts.empty());
}

// Both screens fade in when added and out when closed, on real time: they show over a frozen
// game too, and the stack lets input through once they have faded in.
TEST_F(ResultScreensTest, TheScreensFadeInWhenAddedAndOutWhenClosedOnRealTime) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        EngineHarness h;
        PlaySceneController* session = Open(h, 1);
        h.Step(20, 0.01f);  // the play scene's own fade-in
        // Frozen only after the play scene has finished its own fade, and before the result screen
        // is opened, so its whole fade runs with game time standing still.
        Time::SetTimeScale(0.0f);
        // The two branches have different pointer types; casting one of them to the base class
        // gives the conditional a common type.
        Controller* screen = win ? static_cast<Controller*>(Win(h, session)) : Lose(h, session);
        ASSERT_NE(screen, nullptr);
        // The name is copied now, because the object is gone by the time the path is looked up for
        // the last time.
        const std::string root = "/" + screen->gameObject()->name();
        const CanvasGroup* group = screen->Canvas()->GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->alpha(), 0.0f);
        // 24 frames of 0.01 seconds make 0.24, just short of the end of the fade. The one further
        // frame below reaches 0.25, where alpha must be exactly 1 and the shield must be gone.
        h.Step(24, 0.01f);
        EXPECT_GT(group->alpha(), 0.5f);
        EXPECT_LT(group->alpha(), 1.0f);
        EXPECT_TRUE(Manager::Companion()->ShieldActive());
        h.Step(1, 0.01f);
        EXPECT_EQ(group->alpha(), 1.0f);
        EXPECT_FALSE(Manager::Companion()->ShieldActive()) << "shown";

        Manager::Close(screen);
        // 0.12 seconds into the fade-out the screen is half-way and must still exist; the 14
        // frames after that bring it to 0.26, past the end, when it is unloaded.
        h.Step(12, 0.01f);
        EXPECT_GT(group->alpha(), 0.0f);
        EXPECT_LT(group->alpha(), 0.9f);
        EXPECT_NE(GameObject::Find(root), nullptr);
        h.Step(14, 0.01f);
        EXPECT_EQ(GameObject::Find(root), nullptr) << "hidden and unloaded";
        // The time scale outlives the harness's scenes, so it is put back before the next case
        // runs.
        Time::SetTimeScale(1.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// The lose screen.

// Only a boss fight fought and lost pays the consolation; a boss stage lost on the road and a
// stair stage pay nothing.
TEST_F(ResultScreensTest, OnlyALostBossFightPaysTheConsolation) {
    // The stair row has reached the end and still gets nothing, and the road row is on a boss
    // stage and gets nothing either: the 50 needs both a boss stage and ReachedEndLevel.
    const struct {
        const char* name;
        int stage;
        bool reachedEnd;
        bool bossLayout;
        const char* shown;
        float credited;
    } cases[] = {{"boss fight lost", 8, true, true, "50", 50.0f},
                 {"boss stage lost on the road", 8, false, false, "0", 0.0f},
                 {"stair stage lost", 9, true, false, "0", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        PlaySceneController* session = Open(h, c.stage);
        session->GetRewardData()->ReachedEndLevel = c.reachedEnd;
        LoseSceneController* lose = Lose(h, session);
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->GetRewardData(), session->GetRewardData());
        EXPECT_EQ(lose->_bossLoseTitle.Get()->activeSelf(), c.bossLayout);
        EXPECT_EQ(lose->_bossLoseReward.Get()->activeSelf(), c.bossLayout);
        EXPECT_EQ(lose->_normalLoseTitle.Get()->activeSelf(), !c.bossLayout);
        EXPECT_EQ(lose->_normalLoseReward.Get()->activeSelf(), !c.bossLayout);
        // Read one frame after the loss, so this amount is there at once and does not count up as
        // the win screen's does.
        EXPECT_EQ(lose->_rewardText.Get()->text(), c.shown);
        lose->_tryAgainButton.Get()->Click();
        // There is no step between the click and these checks: the click itself must credit the
        // consolation and save it.
        EXPECT_FLOAT_EQ(Sum(), c.credited);
        EXPECT_FLOAT_EQ(SavedCoins(), startCoins + c.credited);
    }
}

// The consolation is saved before the interstitial is asked for, and the stage reloads once
// whatever the interstitial does, however often the button is pressed.
TEST_F(ResultScreensTest, TryAgainSavesFirstAndReloadsOnceWhateverTheInterstitialDoes) {
    const struct {
        const char* name;
        bool loads, closes;
        int impressions, loadFails;
    } cases[] = {{"shown", true, true, 1, 0},
                 {"loaded, not shown", true, false, 0, 0},
                 {"not loaded", false, false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        PlaySceneController* session = Open(h, 8);
        session->GetRewardData()->ReachedEndLevel = true;
        LoseSceneController* lose = Lose(h, session);
        ASSERT_NE(lose, nullptr);
        h.Step(90);
        const int loadFails = EventCount(h, "Ads_load_fail");
        Answers answers;
        answers.interstitialLoads = c.loads;
        answers.interstitialCloses = c.closes;
        AdsManager::SetTestAnswers(answers);
        // The loading overlay comes up as the interstitial is asked for.
        std::optional<float> savedWhenAsked;
        // Keeps the stored coins from the first time the overlay is switched on and ignores later
        // ones, so a save that came after the request would leave the old amount here.
        AdsManager::Instance()->onToggleLoading += Callback<bool>([&](bool on) {
            if (on && !savedWhenAsked) savedWhenAsked = SavedCoins();
        });
        Button* again = lose->_tryAgainButton.Get();
        again->Click();
        again->Click();
        ASSERT_TRUE(RunToReload(h, session));
        // Also shows that an interstitial was asked for in each row, even where it does not load,
        // and guards the dereference below.
        ASSERT_TRUE(savedWhenAsked.has_value());
        EXPECT_FLOAT_EQ(*savedWhenAsked, startCoins + 50.0f);
        EXPECT_FLOAT_EQ(Sum(), 50.0f);
        EXPECT_EQ(EventCount(h, "Ads_impression_202"), c.impressions);
        EXPECT_EQ(EventCount(h, "Ads_load_fail"), loadFails + c.loadFails);
        EXPECT_EQ(h.CountLogged("Set Loading Instance"), 1);
        EXPECT_FALSE(h.Logged("Loading multiple scenes async"));
    }
}

}  // namespace

/*
 * Runs the ads manager without adapters, on its bare answers and on the built-in test answers, and
 * checks the stage gate for interstitials. Requests go in with callbacks that write into a list,
 * and the list is compared whole, so a missing, repeated or misplaced answer fails the test. Where
 * an answer is held, the engine has to be stepped before the manager passes it on.
 */
#include "services/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "services/ads/CustomAdsController.h"
#include "services/analytics/RemoteConfigController.h"

using Kestrelway::AdsMediation::AdRequestOption;

namespace {

// What the callbacks of one request heard, in order.
struct Heard {
    std::vector<std::string> calls;
    // The callbacks point back to this object, so it must outlive the request they are given to.
    Callback<bool> Loaded() {
        return Callback<bool>([this](bool ok) { calls.push_back(ok ? "loaded" : "not loaded"); });
    }
    Callback<bool> Closed() {
        return Callback<bool>([this](bool ok) { calls.push_back(ok ? "closed" : "not shown"); });
    }
};

TEST(AdsManagerTest, EveryRequestAnswersOnceWithoutANetwork) {
    EngineHarness h;
    Heard heard;
    // The show cannot happen once the load has failed, yet its callback is answered too, after the
    // load's.
    AdsManager::Instance()->RequestAndShowInterstitial(
        AdPlacement::Inter_NextLevel, AdRequestOption(heard.Loaded(), heard.Closed(), true));
    std::vector<RewardResult::Type> rewards;
    AdsManager::Reward(AdPlacement::Reward_Common,
                       RewardDelegate([&](RewardResult r) { rewards.push_back(r.type); }));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"not loaded", "not shown"}));
    EXPECT_EQ(rewards, std::vector<RewardResult::Type>{RewardResult::Type::LoadFailed});
    EXPECT_FALSE(AdsManager::LoadingActive());
}

TEST(AdsManagerTest, TheTestNetworkFinishesHoldsAndShows) {
    EngineHarness h;
    // The reward is answered Finished but held until ReleaseHeldReward; interstitials load and
    // close at once.
    AdsManager::SetTestAnswers(
        AdsManager::TestAnswers{RewardResult(RewardResult::Type::Finished), true, true, true});
    bool finished = false;
    AdsManager::Reward(BoolDelegate([&](bool f) { finished = f; }), AdPlacement::Reward_Common);
    // Held: the player waits under the overlay.
    EXPECT_FALSE(finished);
    EXPECT_TRUE(AdsManager::LoadingActive());
    EXPECT_TRUE(AdsManager::Instance()->ShowingRewardAd());
    AdsManager::ReleaseHeldReward();
    // 25 frames are about 0.42 s, longer than one 0.3 s wait.
    h.Step(25);  // the manager looks for the answer every 0.3 s
    EXPECT_TRUE(finished);
    EXPECT_FALSE(AdsManager::LoadingActive());

    Heard heard;
    AdsManager::Instance()->RequestAndShowInterstitial(
        AdPlacement::Inter_Replay, AdRequestOption(heard.Loaded(), heard.Closed(), true));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"loaded", "closed"}));
    // The next one waits for the interval.
    heard.calls.clear();
    AdsManager::Instance()->RequestAndShowInterstitial(
        AdPlacement::Inter_Replay, AdRequestOption(heard.Loaded(), heard.Closed(), true));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"not loaded", "not shown"}));
    EXPECT_FALSE(AdsManager::Instance()->HasEnoughTimeBetweenInterstitial());
    // The interval is turned into frames at 60 a second: 18 s gives 1080, and the two extra keep
    // rounding from ending the wait just short.
    h.Step(static_cast<int>(AdsManager::TIME_BETWEEN_ADS * 60.0f) + 2);
    EXPECT_TRUE(AdsManager::Instance()->HasEnoughTimeBetweenInterstitial());
}

TEST(AdsManagerTest, TheInterstitialGateWaitsForTheThirdStage) {
    EngineHarness h;
    int unlocked = 2;
    // The lambda refers to the local variable, so raising it to 3 changes the next answer without
    // setting the source again: the gate asks every time.
    RemoteConfigController::SetUnlockedLevelSource([&] { return unlocked; });
    EXPECT_FALSE(CustomAdsController::CheckIfCanShowInterstial());
    unlocked = 3;
    EXPECT_TRUE(CustomAdsController::CheckIfCanShowInterstial());
    // Taking the source away closes the gate again, and leaves no reference to the local variable
    // behind.
    RemoteConfigController::SetUnlockedLevelSource({});
    EXPECT_FALSE(CustomAdsController::CheckIfCanShowInterstial());
}

}  // namespace

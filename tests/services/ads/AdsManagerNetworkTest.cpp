// The ads manager over network adapters: priorities and fallback, intervals, the rules that
// suppress ads, answers that come frames later, and the app-resume ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "services/ads/AdsManager.h"
#include "services/ads/ShowAdOnAppResume.h"
#include "tests/services/ads/FakeAdsNetwork.h"

using Kestrelway::AdsMediation::AdPosition;
using Kestrelway::AdsMediation::AdRequestOption;
using Kestrelway::AdsMediation::BannerTransform;
using Kestrelway::AdsMediation::ShowAdOnAppResume;
using AD_NETWORK = CustomMediation::AD_NETWORK;

namespace {

// Puts two fake adapters under the manager, which tries admob before max. Tests set the fakes'
// answers, then compare three logs: what each fake was asked, what the request callbacks heard,
// and how the loading overlay was switched.
class AdsManagerNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both templates have to be registered before the manager is initialised, because the
        // adapters are made from them. The networks without a template are left without an
        // adapter.
        FakeAdsNetwork::Register(AdsManager::kAdmobTemplate, "admob");
        FakeAdsNetwork::Register(AdsManager::kMaxTemplate, "max");
        manager = AdsManager::Instance();
        manager->Initialize();  // as the start-up does
        ASSERT_TRUE(AdsManager::Initialized());
        // The manager works on instances of the templates, so the tests must find those; setting
        // an answer on anything else would not reach it.
        admob = Fake("admob");
        max = Fake("max");
        // Added after initialisation, so the list holds only the switches made by the test's own
        // requests.
        manager->onToggleLoading.AddListener(
            Callback<bool>([this](bool on) { overlay.push_back(on); }));
    }

    // Instances carry the template object's name with "(Clone)" appended, so "admob" is found as
    // "admob(Clone)". Gives null when there is no such object, which the first test asserts
    // against.
    static FakeAdsNetwork* Fake(const char* name) {
        GameObject* go = GameObject::Find(std::string(name) + "(Clone)");
        return go != nullptr ? go->GetComponent<FakeAdsNetwork>() : nullptr;
    }

    EngineHarness h;
    AdsManager* manager = nullptr;
    FakeAdsNetwork* admob = nullptr;
    FakeAdsNetwork* max = nullptr;
    std::vector<bool> overlay;
    std::vector<std::string> heard;
    // Keeps the two pointers and not copies of the text, so pass string literals. A callback that
    // fires twice leaves two entries, which the exact comparisons then catch.
    Callback<bool> Say(const char* yes, const char* no) {
        return Callback<bool>([this, yes, no](bool ok) { heard.push_back(ok ? yes : no); });
    }
};

TEST_F(AdsManagerNetworkTest, AdaptersAreMadeInOrderAndTheMissingOnesSaidByTemplate) {
    ASSERT_NE(admob, nullptr);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(manager->GetAdsNetworkPriority(AdPlacement::Inter_NextLevel),
              (std::vector<AD_NETWORK>{AD_NETWORK::GoogleAdmob, AD_NETWORK::AppLovinMAX}));
    EXPECT_TRUE(h.Logged("IronSourceHelper not found in Resources"));
    // A second initialisation does nothing (one no-internet predicate).
    manager->Initialize();
    // One entry in noAds after two calls shows that the second Initialize returned before adding
    // its predicate again.
    EXPECT_EQ(manager->noAds.size(), 1u);
    // A network without an adapter is answered with null, so callers have to check.
    EXPECT_EQ(manager->GetAdsNetworkHelper(AD_NETWORK::FAN), nullptr);
}

// A network that fails hands over to the next; the one that loaded shows; the remote order and
// an empty order are honoured.
TEST_F(AdsManagerNetworkTest,
       InterstitialsFallBackThroughThePriorityAndShowOnTheNetworkThatLoaded) {
    // Admob answers its failure at once while max holds its answers, so the request is left
    // waiting on the second network.
    admob->interstitialLoads = false;
    max->hold = true;  // answers come later, as from a real network
    manager->RequestAndShowInterstitial(
        AdPlacement::Inter_NextLevel,
        AdRequestOption(Say("loaded", "not loaded"), Say("closed", "not shown"), true));
    // This releases only the load. The manager notices it when it next looks, during the six
    // frames below, and then asks max to show; that answer is held in turn and needs the second
    // release.
    max->Release();  // loaded
    h.Step(6);
    max->Release();  // closed by the player
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "closed"}));
    // Shown by max; the next one is then loaded at once, admob first again.
    EXPECT_EQ(admob->asked, (std::vector<std::string>{"load interstitial", "load interstitial"}));
    // The second "load interstitial" on both fakes is the preload for the next ad. It runs inside
    // the release that closed the first: admob fails again at once and max is asked again, with no
    // frame stepped in between.
    EXPECT_EQ(max->asked, (std::vector<std::string>{"load interstitial", "show interstitial",
                                                    "load interstitial"}));
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    // Lets that preload finish. Left pending, it would count as a load in progress and the
    // requests below would be refused.
    max->hold = false;
    max->Release();
    h.Step(6);

    // Remote order: only max. An empty order: nothing to try.
    manager->configPlacementAdsNetworkPriority =
        [](AdPlacement::Type p) -> std::optional<std::vector<AD_NETWORK>> {
        // An empty list is a real answer meaning "no networks", so the request fails without
        // asking an adapter.
        if (p == AdPlacement::Inter_Replay) return std::vector<AD_NETWORK>{};
        return std::vector<AD_NETWORK>{AD_NETWORK::AppLovinMAX};
    };
    admob->asked.clear();
    std::string failure;
    // Each failure overwrites the last, so the string ends up with the message of the request that
    // had an empty order; the one before it loaded.
    AdsManager::OnInterAdLoadFailedEvent().AddListener(Callback<AdPlacement::Type, std::string>(
        [&](AdPlacement::Type, std::string m) { failure = m; }));
    heard.clear();
    manager->RequestInterstitialNoShow(AdPlacement::Inter_Common, Say("loaded", "not loaded"),
                                       false);
    manager->RequestInterstitialNoShow(AdPlacement::Inter_Replay, Say("loaded", "not loaded"),
                                       false);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "not loaded"}));
    EXPECT_TRUE(admob->asked.empty());
    EXPECT_EQ(failure, "All ad networks load failed");
}

TEST_F(AdsManagerNetworkTest, IntervalsHoldInterstitialsAndAppOpenAdsBack) {
    // This first show only starts the interval; what it heard is thrown away below.
    manager->RequestAndShowInterstitial(
        AdPlacement::Inter_NextLevel,
        AdRequestOption(Say("loaded", "not loaded"), Say("closed", "not shown"), false));
    h.Step(300);  // five seconds
    heard.clear();
    admob->asked.clear();
    // Five seconds is short of the 18 between interstitials, so the request is refused up front.
    // Both callbacks are still answered with false, so a caller waiting on either one goes on.
    manager->RequestAndShowInterstitial(
        AdPlacement::Inter_NextLevel,
        AdRequestOption(Say("loaded", "not loaded"), Say("closed", "not shown"), false));
    EXPECT_EQ(heard, (std::vector<std::string>{"not loaded", "not shown"}));
    EXPECT_TRUE(admob->asked.empty()) << "no network is asked";

    // App-open: loaded, shown, then refused within five seconds.
    manager->RequestAppOpenAd(AdPlacement::App_Open, Say("loaded", "not loaded"), false);
    // The first show goes through although interstitials are still held back, so the app-open ad
    // does not wait for their interval. The second comes in the same frame and is refused by the
    // app-open ad's own.
    manager->ShowAppOpenAd(AdPlacement::App_Open, Say("closed", "not shown"));
    manager->ShowAppOpenAd(AdPlacement::App_Open, Say("closed", "not shown"));
    EXPECT_EQ(heard, (std::vector<std::string>{"not loaded", "not shown", "loaded", "closed",
                                               "not shown"}));
}

// The manager waits for an answer that comes frames later, one interstitial load at a time.
TEST_F(AdsManagerNetworkTest, LateAnswersAreWaitedForAndASecondLoadIsRefused) {
    admob->hold = true;
    // The last argument asks for the overlay, which is checked further down while the answer is
    // outstanding.
    manager->RequestInterstitialNoShow(AdPlacement::Inter_Common, Say("loaded", "not loaded"),
                                       true);
    // Refused at once through its own callback. The first request is not disturbed and still gets
    // its answer after the release.
    manager->RequestInterstitialNoShow(AdPlacement::Inter_Common, Say("second", "second refused"),
                                       false);
    EXPECT_EQ(heard, (std::vector<std::string>{"second refused"}));
    EXPECT_TRUE(h.Logged("Previous interstitial request is still loading"));
    // Half a second without an answer: the manager must neither give up nor drop the overlay.
    h.Step(30);
    EXPECT_TRUE(AdsManager::LoadingActive()) << "the player waits under the overlay";
    // The release only hands the answer to the manager's callback; the caller hears it when the
    // manager next looks. Six frames are 0.1 s, enough for two looks.
    admob->Release();
    h.Step(6);  // looked for every 0.05 s
    EXPECT_EQ(heard, (std::vector<std::string>{"second refused", "loaded"}));
    EXPECT_FALSE(AdsManager::LoadingActive());
}

// Rewarded: a cancel ends the request; no internet and a hidden placement answer at once, and
// failures reach the error hooks.
TEST_F(AdsManagerNetworkTest, RewardedRequestsEndOnACancelAndReportTheirFailures) {
    std::vector<RewardResult> results;
    std::vector<std::string> errors;
    // Stored as "placement: message", so "300: Disabled" is the failure of Reward_Common.
    AdsManager::onAdLoadFailed().AddListener(Callback<std::string, std::string>(
        [&](std::string m, std::string p) { errors.push_back(p + ": " + m); }));
    const RewardDelegate collect([&](RewardResult r) { results.push_back(r); });

    // The player's cancel is an answer and not a failure: it ends the request on admob and leaves
    // no entry among the errors.
    admob->reward = RewardResult(RewardResult::Type::Canceled);
    AdsManager::Reward(AdPlacement::Reward_Common, collect);
    EXPECT_TRUE(max->asked.empty()) << "a cancel tries no further network";

    // Here both networks fail to load, so the request goes on from admob to max, and max's message
    // replaces "no fill".
    admob->reward = RewardResult(RewardResult::Type::LoadFailed, "no fill");
    max->reward = RewardResult(RewardResult::Type::LoadFailed, "Self timeout");
    AdsManager::Reward(AdPlacement::Reward_Common, collect);

    h.backend().reachability = NetworkReachability::NotReachable;
    AdsManager::Reward(AdPlacement::Reward_Common, collect);
    // Connected again, so the next refusal can only come from the hidden placement.
    h.backend().reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    manager->configPlacementHideAds = [](AdPlacement::Type p) {
        return p == AdPlacement::Reward_Common;
    };
    AdsManager::Reward(AdPlacement::Reward_Common, collect);

    // Asserted because the checks below index into the list.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].type, RewardResult::Type::Canceled);
    EXPECT_EQ(results[1].message, "Self timeout") << "the last network's answer stands";
    EXPECT_EQ(results[2].message, "No Internet connection");
    EXPECT_EQ(results[3].message, "Disabled");
    EXPECT_EQ(errors, (std::vector<std::string>{"300: Self timeout", "300: No Internet connection",
                                                "300: Disabled"}));
    // One on and off pair for each of the four requests, including the two that are refused before
    // a network is tried. The overlay must not be left on after an early refusal.
    EXPECT_EQ(overlay, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(AdsManagerNetworkTest, ABannerOnScreenRefusesASecondAndEveryRefreshIsHeard) {
    // With the answer held, the banner becomes the current one only after the release and the
    // frames in which the manager looks for it.
    admob->hold = true;
    manager->ShowBanner(AdPlacement::Banner_Common, Say("shown", "failed"));
    admob->Release();
    h.Step(20);
    EXPECT_EQ(manager->CurrentShowingBanner(),
              std::optional<AdPlacement::Type>(AdPlacement::Banner_Common));
    // The refusal is only logged. The second callback is not called with either answer, so the
    // list heard still has its one entry.
    manager->ShowBanner(AdPlacement::Banner_Common, Say("second", "second failed"));
    EXPECT_TRUE(h.Logged("AdsManager: A banner is already being shown"));
    EXPECT_EQ(heard, (std::vector<std::string>{"shown"}));
    manager->HideBanner();
    EXPECT_FALSE(manager->CurrentShowingBanner());
    EXPECT_EQ(admob->asked.back(), "hide banner");
}

// The first return from the background passes; a later one shows an app-open ad, hiding the
// banner and showing it again where it was; a rewarded ad in progress blocks it without using the
// skip.
TEST_F(AdsManagerNetworkTest, ReturningFromTheBackgroundShowsAnAppOpenAdAfterTheFirstTime) {
    // These are statics that outlive the test, so the override is put back at the end.
    ShowAdOnAppResume::overrideShowAdOnResume = true;
    ShowAdOnAppResume::resumeCountWithoutAd = 1;
    auto* resume = GameObject::Create("ShowAdOnAppResume")->AddComponent<ShowAdOnAppResume>();
    // Placed at the top because the default is the bottom: if the position were lost while the ad
    // is on screen, the check at the end would see Bottom.
    manager->ShowBanner(AdPlacement::Banner_Common, BannerTransform(AdPosition::Top),
                        Say("banner", "no banner"));
    // Loads an ad ahead of time, so there is one to show on the return from the background.
    manager->RequestAppOpenAd(AdPlacement::App_Resume, {}, false);
    h.Step(200);  // past the three-second cool-down
    ASSERT_EQ(resume->state(), ShowAdOnAppResume::State::Ready);
    // False means the game is coming back. This return uses up the single allowance, 1 to 0, and
    // shows nothing.
    Application::NotifyPause(false);
    EXPECT_EQ(ShowAdOnAppResume::resumeCountWithoutAd, 0);
    EXPECT_FALSE(h.Logged("SHOW RESUME AD"));

    // Holding the answer keeps the rewarded ad in progress across the next return.
    admob->hold = true;
    AdsManager::Reward(AdPlacement::Reward_Common, {});
    Application::NotifyPause(false);
    EXPECT_FALSE(h.Logged("SHOW RESUME AD")) << "a rewarded ad is out";
    admob->Release();
    h.Step(20);
    // From here answers come at once, so the whole sequence below runs inside the one pause
    // notification.
    admob->hold = false;
    admob->asked.clear();
    Application::NotifyPause(false);
    EXPECT_TRUE(h.Logged("SHOW RESUME AD"));
    // The banner has to go before the ad covers the screen and comes back last. In between, the
    // next app-open ad is already being loaded for a later return.
    EXPECT_EQ(admob->asked, (std::vector<std::string>{"hide banner", "show app open",
                                                      "load app open", "banner"}));
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(manager->CurrentShowingBannerTransform());
    EXPECT_EQ(manager->CurrentShowingBannerTransform()->adPosition, AdPosition::Top);
    EXPECT_EQ(resume->state(), ShowAdOnAppResume::State::OnCooldown);
    ShowAdOnAppResume::overrideShowAdOnResume = false;
}

}  // namespace

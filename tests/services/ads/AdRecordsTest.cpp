// The vocabulary of the ads mediation: which generic placements are of which kind, the network in
// use, and the records the network adapter keeps per request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "services/ads/AdNetworkSetting.h"
#include "services/ads/AdObject.h"
#include "services/ads/BannerTransform.h"
#include "services/ads/CustomMediation.h"
#include "services/ads/RemoteConfigAdsPlacementData.h"

using namespace Kestrelway::AdsMediation;
using AD_NETWORK = CustomMediation::AD_NETWORK;

namespace {

// Each placement is put through all five predicates rather than just its own, so one that answered
// to two kinds would fail as well as one that answered to none.
TEST(CustomMediationTest, GenericPlacementsHaveOneKindEachAndGamePlacementsNone) {
    struct Case {
        AdPlacement::Type placement;
        const char* kind;
    };
    // Appends a word for every predicate that holds, so an overlap would show up as "banner
    // rewarded " and a placement without a kind as an empty string. The trailing space belongs to
    // each word, which is why the expected strings below end in one.
    auto kindOf = [](AdPlacement::Type p) {
        std::string kinds;
        if (CustomMediation::IsBannerPlacement(p)) kinds += "banner ";
        if (CustomMediation::IsInterstitialPlacement(p)) kinds += "interstitial ";
        if (CustomMediation::IsRewardedPlacement(p)) kinds += "rewarded ";
        if (CustomMediation::IsRewardedInterstitialPlacement(p)) kinds += "rewarded-interstitial ";
        if (CustomMediation::IsAppOpenPlacement(p)) kinds += "app-open ";
        return kinds;
    };
    // 1004 is a bare number among the generic placements that belongs to no kind. The game's own
    // placements, such as Banner_Common, answer to none of the predicates either, even where their
    // name suggests one.
    for (const Case& c :
         {Case{AdPlacement::Banner, "banner "}, Case{AdPlacement::Interstitial, "interstitial "},
          Case{AdPlacement::Reward, "rewarded "}, Case{AdPlacement::App_Open_Ad, "app-open "},
          Case{1004, ""}, Case{AdPlacement::Banner_Common, ""}, Case{AdPlacement::Inter_Replay, ""},
          Case{AdPlacement::Reward_Common, ""}, Case{AdPlacement::App_Resume, ""}})
        EXPECT_EQ(kindOf(c.placement), c.kind) << c.placement;
}

TEST(CustomMediationTest, AnAdmobIdThatIsNotSetIsAnErrorAndEmpty) {
    // The harness has to exist before the lookup, because the error is read back from its log.
    EngineHarness h;
    EXPECT_EQ(CustomMediation::GetAdmobID(AdPlacement::Banner), "");
    EXPECT_TRUE(h.Logged("Admob: Placement 1001's ID is not provided."));
}

// One asset text and what must come of it. The name ends up both in the test's name and in its
// temporary directory, so it must be unique and made of letters and digits only.
struct NetworkCase {
    const char* name;
    const char* asset;  // nullptr: none in the overlay (the game's own)
    AD_NETWORK current;
    const char* said;  // nullptr: no error
};

class AdNetworkSettingTest : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(AdNetworkSettingTest, TheCurrentNetworkIsTheFirstListed) {
    const NetworkCase& c = GetParam();
    // A directory of its own for each case keeps one case's asset from being read by another when
    // tests run side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("adnetworks-" + std::string(c.name));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine below can read it. Without an asset the directory stays empty and the
    // overlay hides nothing.
    if (c.asset != nullptr) std::ofstream(dir / "AdNetworkSetting.json") << c.asset;
    Engine::Options options;
    options.assetOverlay = dir.string();
    {
        // The inner scope ends the engine before its overlay directory is removed.
        EngineHarness h(options);
        EXPECT_EQ(CustomMediation::CurrentAdNetwork(), c.current);
        // Counted after the first question for the network, so an error is caught whether it is
        // logged at start-up or on that first read. A bad asset must give exactly one error, a
        // good one none.
        int errors = 0;
        for (const EngineHarness::LogLine& line : h.log())
            errors += line.type == LogType::Error;
        EXPECT_EQ(errors, c.said != nullptr ? 1 : 0);
        if (c.said != nullptr) {
            EXPECT_TRUE(h.Logged(c.said));
        }
        // An explicit choice wins over whatever the asset listed, including the fallback after a
        // damaged one.
        CustomMediation::SetCurrentAdNetwork(AD_NETWORK::IronSource);
        EXPECT_EQ(CustomMediation::CurrentAdNetwork(), AD_NETWORK::IronSource);
    }
    std::filesystem::remove_all(dir);
}

// In "Numbers" the list [3, 5] starts with 3, which is GoogleAdmob, so that becomes the current
// network. In "BadEntry" the unknown first name is reported and passed over, so FAN at index 1 is
// used. An empty list and a text that is not an array both end on AppLovinMAX with one error.
INSTANTIATE_TEST_SUITE_P(
    Assets, AdNetworkSettingTest,
    ::testing::Values(NetworkCase{"Shipped", nullptr, AD_NETWORK::AppLovinMAX, nullptr},
                      NetworkCase{"Numbers", "[3, 5]", AD_NETWORK::GoogleAdmob, nullptr},
                      NetworkCase{"BadEntry", R"(["Nope", "FAN"])", AD_NETWORK::FAN,
                                  "entry 0 (the string 'Nope') names no ad network"},
                      NetworkCase{"Empty", "[]", AD_NETWORK::AppLovinMAX,
                                  "the list of networks is empty; the ads run on AppLovinMAX"},
                      NetworkCase{"NotAList", R"({"adNetworks": [2]})", AD_NETWORK::AppLovinMAX,
                                  "not an array of networks"}),
    [](const ::testing::TestParamInfo<NetworkCase>& param) {
        return std::string(param.param.name);
    });

TEST(AdRecordsTest, OnlyAReadyAdCanShow) {
    // Walks the state's numeric values 0 to 7 and sets each on all three kinds of record, so that
    // a state other than Ready that let an ad show would be caught with its number.
    for (int s = 0; s <= 7; ++s) {
        const auto state = static_cast<AdObjectState>(s);
        InterstitialAdObject inter;
        RewardAdObject reward;
        AppOpenAdObject appOpen;
        inter.SetState(state);
        reward.SetState(state);
        appOpen.SetState(state);
        const bool ready = state == AdObjectState::Ready;
        EXPECT_EQ(inter.CanShow(), ready) << s;
        EXPECT_EQ(reward.CanShow(), ready) << s;
        EXPECT_EQ(appOpen.CanShow(), ready) << s;
    }
    EXPECT_EQ(InterstitialAdObject().State(), AdObjectState::None);
}

// The constructor takes a single callback and files it by kind. Interstitial, app-open and banner
// records keep it as the loaded callback, a reward record as the closed one. The app-open case
// shows that the kind decides and not the delegate's type, since it takes a RewardDelegate too.
TEST(AdRecordsTest, TheConstructorsCallbackGoesWhereTheKindNeedsIt) {
    const InterstitialAdObject inter(AdPlacement::Inter_Replay, InterstitialDelegate([](bool) {}));
    EXPECT_TRUE(inter.onAdLoaded);
    EXPECT_FALSE(inter.onAdClosed);
    EXPECT_EQ(inter.AdPlacementType(), AdPlacement::Inter_Replay);
    const RewardAdObject reward(AdPlacement::Reward_Common, RewardDelegate([](RewardResult) {}));
    EXPECT_FALSE(reward.onAdLoaded);
    EXPECT_TRUE(reward.onAdClosed);
    const AppOpenAdObject appOpen(AdPlacement::App_Resume, RewardDelegate([](RewardResult) {}));
    EXPECT_TRUE(appOpen.onAdLoaded);
    EXPECT_FALSE(appOpen.onAdClosed);
    const BannerAdObject banner(AdPlacement::Banner_Common, InterstitialDelegate([](bool) {}));
    EXPECT_TRUE(banner.onAdLoaded);
}

TEST(AdRecordsTest, TheDefaultBannerTransformIsOneAtTheBottom) {
    EXPECT_EQ(BannerTransform::defaultValue().adPosition, AdPosition::Bottom);
    // Comparing addresses shows that both calls return the same object, not two equal copies.
    EXPECT_EQ(&BannerTransform::defaultValue(), &BannerTransform::defaultValue());
    EXPECT_EQ(BannerTransform().adPosition, AdPosition::Bottom);
    EXPECT_EQ(BannerTransform(AdPosition::TopLeft).adPosition, AdPosition::TopLeft);
}

TEST(AdRecordsTest, APlacementRecordSaysItselfAndKeepsItsOrder) {
    RemoteConfigAdsPlacementData record;
    record.placementID = 201;
    record.priority = {5, 42};
    EXPECT_EQ(record.ToString(), "201: show:True, priority:[5, 42]");
    // Held by reference, so the later checks look at the record's own list and not at a copy made
    // here.
    const std::vector<AD_NETWORK>& first = record.GetAdNetworkPriority();
    // Changing the raw numbers after the first call has no effect on the list already built: it
    // stays AppLovinMAX (5) and 42 instead of becoming the single network 3. A number without a
    // named network is cast and kept, not dropped.
    record.priority = {3};
    EXPECT_EQ(&record.GetAdNetworkPriority(), &first) << "built once, then kept";
    EXPECT_EQ(first,
              (std::vector<AD_NETWORK>{AD_NETWORK::AppLovinMAX, static_cast<AD_NETWORK>(42)}));
    EXPECT_EQ((RemoteConfigAdsNetworkData{AD_NETWORK::AppLovinMAX, true}.ToString()),
              "AppLovinMAX, True");
}

}  // namespace

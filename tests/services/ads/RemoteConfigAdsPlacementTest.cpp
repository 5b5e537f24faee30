// The remote placement configuration as the start-up reads it: served by the remote-configuration
// stand-in, set up once the fetch has completed, and consulted by the ads manager.
#include "services/ads/RemoteConfigAdsPlacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"

using AD_NETWORK = CustomMediation::AD_NETWORK;
using Kestrelway::AdsMediation::AdRequestOption;

namespace {

// Starts the real services on a served configuration file, so each test covers the path from
// fetched text to the manager's decisions. The harness is a member and gives each test a fresh
// engine and log.
class RemoteConfigAdsPlacementTest : public ::testing::Test {
protected:
    // The test answers are static and would otherwise carry over into the next test.
    void TearDown() override { AdsManager::SetTestAnswers(std::nullopt); }

    // Serves `values` (the inside of the file's "values" object), starts the services as the
    // start-up does and answers what the set-up told those waiting for it.
    std::optional<bool> Serve(const std::string& values) {
        // The file must be complete before the services start, since the fetch reads it. The
        // temporary stream closes it at the end of this statement.
        std::ofstream(std::filesystem::path(h.dataDir()) / "remote_config.json")
            << R"({"values": {)" << values << "}}";
        // The manager is created first, before the component that hooks the configuration into it.
        AdsManager::Instance();
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
        GameObject::Create("FirebaseRemoteConfigHelper")
            ->AddComponent<FirebaseRemoteConfigHelper>();
        GameObject::Create("RemoteConfigAdsPlacement")->AddComponent<RemoteConfigAdsPlacement>();
        // Empty until the callback fires, so a set-up that failed (false) can be told from one
        // that did not answer in time (empty).
        std::optional<bool> answer;
        RemoteConfigAdsPlacement::CheckAndHandleFetchConfig(
            Callback<bool>([&answer](bool ok) { answer = ok; }));
        // The limit is real time and not frames, so an answer that never comes fails the test
        // instead of hanging it. The short sleep gives other threads a chance to finish the fetch.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return answer;
    }

    // Only error lines count, so tests can demand an exact list without minding the ordinary log.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const EngineHarness::LogLine& line : h.log())
            if (line.type == LogType::Error) out.push_back(line.message);
        return out;
    }

    // What the callbacks of "load, then show" heard.
    std::vector<std::string> RequestAndShow(AdPlacement::Type placement) {
        // The callbacks refer to this local list. That works only because the answers come before
        // the request returns, as they do with the test answers in use here.
        std::vector<std::string> heard;
        AdsManager::Instance()->RequestAndShowInterstitial(
            placement,
            AdRequestOption(
                Callback<bool>([&](bool ok) { heard.push_back(ok ? "loaded" : "not loaded"); }),
                Callback<bool>([&](bool ok) { heard.push_back(ok ? "closed" : "not shown"); }),
                false));
        return heard;
    }

    static void NetworkFillsEverything() {
        // Sets no reward answer and holds nothing; interstitials load and close.
        AdsManager::SetTestAnswers(AdsManager::TestAnswers{std::nullopt, false, true, true});
    }

    EngineHarness h;
};

// Served as a string, so the members keep the order they are written in ("b" before "a").
constexpr const char* kConfig =
    R"("ads_placement_config_2": "{\"b\": [{\"placementID\": 300, \"show\": false, \"priority\": [5]}],)"
    R"( \"a\": [{\"placementID\": 202, \"show\": false, \"priority\": [5], \"timeBetweenShow\": 0},)"
    R"( {\"placementID\": 201, \"show\": true, \"priority\": [], \"timeBetweenShow\": 0},)"
    R"( {\"placementID\": 200, \"show\": true, \"priority\": [5, 3, 99], \"timeBetweenShow\": 30},)"
    R"( {\"placementID\": 203, \"show\": true, \"priority\": [5], \"timeBetweenShow\": 0},)"
    R"( {\"placementID\": 100, \"show\": true, \"priority\": [5], \"timeBetweenShow\": -1}]}")";

// The records under test come from member "a", the second in the text. The tests compare
// placements by number: 202 is Inter_Replay, 201 Inter_NextLevel, 200 Inter_Common and 203
// Inter_Splash.
TEST_F(RemoteConfigAdsPlacementTest, TheLastMembersRecordsSwitchOffAndOrderPlacements) {
    ASSERT_EQ(Serve(kConfig), std::optional<bool>(true));
    EXPECT_TRUE(RemoteConfigAdsPlacement::HasInitialized(false));
    EXPECT_TRUE(h.Logged("RemoteConfigAdsPlacement: ads_placement_config_2 read: 100: show:True"));
    NetworkFillsEverything();
    AdsManager* ads = AdsManager::Instance();

    // Switched off: every request fails at once.
    EXPECT_TRUE(ads->DoNotShowAds(AdPlacement::Inter_Replay));
    EXPECT_EQ(RequestAndShow(AdPlacement::Inter_Replay),
              (std::vector<std::string>{"not loaded", "not shown"}));
    EXPECT_TRUE(h.Logged("placement 202 is switched off"));
    // An empty order leaves nothing to try.
    EXPECT_FALSE(ads->DoNotShowAds(AdPlacement::Inter_NextLevel));
    // The record for 201 has show set and an empty priority, so the placement is not switched off
    // but still has no network to ask. An empty list is not replaced by the default order.
    EXPECT_TRUE(ads->GetAdsNetworkPriority(AdPlacement::Inter_NextLevel).empty());
    EXPECT_EQ(RequestAndShow(AdPlacement::Inter_NextLevel),
              (std::vector<std::string>{"not loaded", "not shown"}));
    // A configured order, numbers without a network passing through; a shown placement plays.
    EXPECT_EQ(ads->GetAdsNetworkPriority(AdPlacement::Inter_Common),
              (std::vector<AD_NETWORK>{AD_NETWORK::AppLovinMAX, AD_NETWORK::GoogleAdmob,
                                       static_cast<AD_NETWORK>(99)}));
    // Goes through straight after two refused requests, so a request that showed nothing does not
    // start the interval.
    EXPECT_EQ(RequestAndShow(AdPlacement::Inter_Splash),
              (std::vector<std::string>{"loaded", "closed"}));
    // Only the last member counts: 300 is switched off in the first one only.
    EXPECT_FALSE(ads->DoNotShowAds(AdPlacement::Reward_Common));
    // The lookup of 300 finds no record, because member "b" was passed over, and so leaves this
    // one error. The lookups before it all found theirs.
    EXPECT_TRUE(Errors() == std::vector<std::string>{"Config for placement 300 not found"});

    // A placement without a record is shown on the default order; each lookup says so.
    h.ClearLog();
    EXPECT_FALSE(ads->DoNotShowAds(AdPlacement::App_Resume));
    // The log was cleared just before, so the list holds the errors of this single call.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Config for placement 402 not found"});
    h.ClearLog();
    EXPECT_EQ(ads->GetAdsNetworkPriority(AdPlacement::App_Resume),
              std::vector<AD_NETWORK>{AD_NETWORK::AppLovinMAX});
    // Two lines for one call: the lookup reports the missing record, then the fallback to the
    // default order adds its own.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Config for placement 402 not found",
                            "Config for placement 402 not found. Check Firebase remote config."}));
    EXPECT_EQ(RemoteConfigAdsPlacement::instance()->GetPlacementConfigData(402), nullptr);
}

TEST_F(RemoteConfigAdsPlacementTest, APlacementsOwnIntervalHoldsOnlyWhenAboveZero) {
    ASSERT_EQ(Serve(kConfig), std::optional<bool>(true));
    NetworkFillsEverything();
    AdsManager* ads = AdsManager::Instance();
    // Splash has no interval of its own and starts the clock that all the cases below are measured
    // against.
    ASSERT_EQ(RequestAndShow(AdPlacement::Inter_Splash),
              (std::vector<std::string>{"loaded", "closed"}));
    // 18 s times 60 plus 60 frames is 1140 frames, or 19 s: past the global interval, still inside
    // the 30 s of Inter_Common.
    h.Step(static_cast<int>(AdsManager::TIME_BETWEEN_ADS * 60.0f) + 60);  // past the global 18 s
    struct Case {
        AdPlacement::Type placement;
        bool enough;
    };
    for (const Case& c : {Case{AdPlacement::Inter_Common, false},   // 30 s of its own
                          Case{AdPlacement::Inter_Splash, true},    // 0: the global interval
                          Case{AdPlacement::Banner_Common, true}})  // -1: the global interval
        EXPECT_EQ(ads->HasEnoughTimeBetweenInterstitial(c.placement), c.enough) << c.placement;
    EXPECT_TRUE(ads->HasEnoughTimeBetweenInterstitial());
    // Another 12 s makes 31 since the ad was shown, just past the 30 that held Inter_Common back.
    h.Step(12 * 60);
    EXPECT_TRUE(ads->HasEnoughTimeBetweenInterstitial(AdPlacement::Inter_Common));
}

TEST_F(RemoteConfigAdsPlacementTest, WithoutATextNothingIsHookedAndTheFetchResultStands) {
    // The fetch works but carries no placement text. The set-up then passes on the fetch's own
    // success instead of reporting a failure.
    ASSERT_EQ(Serve(R"("level_before_inter_sec": 0)"), std::optional<bool>(true));
    EXPECT_TRUE(h.Logged("RemoteConfigAdsPlacement: ads_placement_config is null"));
    EXPECT_TRUE(Errors().empty());
    // An empty hook leaves the manager on its built-in rules, so Inter_Replay, switched off in the
    // other configuration, is not hidden here.
    EXPECT_FALSE(AdsManager::Instance()->configPlacementHideAds);
    EXPECT_FALSE(RemoteConfigAdsPlacement::instance()->HasConfigData());
    NetworkFillsEverything();
    EXPECT_FALSE(AdsManager::Instance()->DoNotShowAds(AdPlacement::Inter_Replay));
    // The per-placement interval is not looked up, so nothing is said about missing records.
    EXPECT_TRUE(
        AdsManager::Instance()->HasEnoughTimeBetweenInterstitial(AdPlacement::Inter_Replay));
    EXPECT_TRUE(Errors().empty());
}

// The value is pasted into the served JSON as it stands. A case that wants a string must bring its
// own quotes and escapes; without them it is served as an object.
struct Damaged {
    const char* name;
    const char* value;  // the served value of ads_placement_config_2
    const char* said;   // in the one error line
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedPlacementConfigTest : public RemoteConfigAdsPlacementTest,
                                   public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedPlacementConfigTest, FailsTheSetUpAloneInOneLine) {
    const Damaged& d = GetParam();
    // The harmless value is served next to the damaged one, to show below that it survives.
    ASSERT_EQ(
        Serve(std::string(R"("level_before_inter_sec": 0, "ads_placement_config_2": )") + d.value),
        std::optional<bool>(false));
    const std::vector<std::string> errors = Errors();
    // Asserted because the checks below read the first entry. One error also means that the damage
    // is not reported again by a later stage.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("RemoteConfigAdsPlacement: ads_placement_config_2 "),
              std::string::npos);
    EXPECT_NE(errors[0].find(d.said), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 260u) << "quotes an excerpt, never the whole text";
    EXPECT_FALSE(RemoteConfigAdsPlacement::HasInitialized(false));
    // Both hooks stay empty even where part of the text was good, as in "Twice", whose first
    // record is valid. A damaged text is refused whole, not applied up to the bad record.
    EXPECT_FALSE(AdsManager::Instance()->configPlacementHideAds);
    EXPECT_FALSE(AdsManager::Instance()->configPlacementAdsNetworkPriority);
    // The fetch and the game's other remote values stand.
    EXPECT_TRUE(FirebaseRemoteConfigHelper::HasInitialized(false));
    // The default passed here is 2, so getting 0 proves that the served value was read.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("level_before_inter_sec", 2), 0);
}

// The case below keeps only a pointer into this string, so it has to live for the whole run and be
// defined before the suite. Its 2000 filler characters make an error that quoted the full text
// break the length limit.
const std::string kLongGarbage = "\"placements: [" + std::string(2000, 'x') + "\"";

// The first two are served as strings whose text is not a JSON object, the others as objects.
// Records are numbered from zero, so in "Twice" it is record 1, the second, that gets the blame.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedPlacementConfigTest,
    ::testing::Values(
        Damaged{"NotJson", kLongGarbage.c_str(), "does not read (not a JSON object"},
        Damaged{"AnArray", R"("[{\"placementID\": 100}]")", "does not read (not a JSON object"},
        Damaged{"NoMembers", "{}", "has no members"},
        Damaged{"NotAList", R"({"placements": 5})", "is 5, not an array of placement records"},
        Damaged{"RecordNotAnObject", R"({"placements": [5]})", "record 0 is 5, not an object"},
        Damaged{"MissingMember", R"({"placements": [{"placementID": 100, "priority": [5]}]})",
                "record 0 has no \"show\""},
        Damaged{"WrongType",
                R"({"placements": [{"placementID": "100", "show": true, "priority": [5]}]})",
                "record 0 does not read"},
        Damaged{"Twice",
                R"({"placements": [{"placementID": 100, "show": true, "priority": [5]},
                                    {"placementID": 100, "show": false, "priority": [5]}]})",
                "record 1 names placement 100 a second time"}),
    [](const ::testing::TestParamInfo<Damaged>& param) { return std::string(param.param.name); });

}  // namespace

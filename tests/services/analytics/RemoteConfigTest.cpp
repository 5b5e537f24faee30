/*
 * Checks the path of remote values from the fetch to the game. A test writes remote_config.json
 * into the harness's data directory, starts FirebaseManager and FirebaseRemoteConfigHelper, and
 * steps frames until the fetch answers. The helper's getters then serve the values, and
 * RemoteConfigController copies them into the ad timings and its own settings. Those timings are
 * static and outlive a harness, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/PlayerPrefs.h"
#include "services/ads/AdsManager.h"
#include "services/ads/MAXAdsWrapper.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "services/analytics/RemoteConfigController.h"

namespace fs = std::filesystem;

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    // Later tests in the same process would otherwise start with the timings an earlier one
    // assigned. Clearing the level source also drops a callback that refers to a local variable of
    // the test that set it.
    void TearDown() override {
        AdsManager::TIME_BETWEEN_ADS = 18.0f;
        Kestrelway::AdsMediation::MAXWrapper::MAXAdsWrapper::TIMEOUT_LOADINTERAD_SEC = 10.0f;
        Kestrelway::AdsMediation::MAXWrapper::MAXAdsWrapper::TIMEOUT_LOADREWARDAD = 12.0f;
        RemoteConfigController::SetUnlockedLevelSource({});
    }

    // Has to run before StartAndFetch, which starts the services that work from these settings.
    static void WriteSettings(const EngineHarness& h, const std::string& json) {
        std::ofstream(fs::path(h.dataDir()) / "remote_config.json") << json;
    }

    // Starts both services as the start-up does and steps frames until the fetch answers, at
    // most `waitSeconds` of the app's clock, which the stand-ins answer on.
    static std::optional<bool> StartAndFetch(EngineHarness& h, double waitSeconds = 5.0) {
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
        GameObject::Create("FirebaseRemoteConfigHelper")
            ->AddComponent<FirebaseRemoteConfigHelper>();
        // Stays empty if no answer comes in time, which lets a test tell a missing answer from a
        // fetch that answered false.
        std::optional<bool> answer;
        FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
            Callback<bool>([&answer](bool success) { answer = success; }));
        // The limit is counted in frames at 60 a second and rounded up: the default 5.0 seconds
        // allow 300 frames, and 0.3 seconds allow 18.
        h.RunUntil([&answer] { return answer.has_value(); },
                   static_cast<int>(std::ceil(waitSeconds * 60.0)));
        return answer;
    }

    static std::vector<nlohmann::json> Lines(const EngineHarness& h, const char* file) {
        std::vector<nlohmann::json> out;
        // Parsing is told not to throw, so a malformed line becomes a discarded value in the list
        // and the test fails at its own check. A missing file gives an empty list.
        std::ifstream in(fs::path(h.dataDir()) / file);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
};

TEST_F(RemoteConfigTest, GettersAnswerTheRemoteValueOrTheCallersDefault) {
    EngineHarness h;
    WriteSettings(h, R"({"values": {"pos": 2.9, "neg": -2.9, "huge": 1e300, "word": "abc",
                         "flag": "true", "text": "hello", "one": 1,
                         "config": {"zeta": [1], "alpha": {"b": 2, "a": 1}}}})");
    // The value is already in the settings file, but until a fetch has succeeded the getter must
    // answer the caller's default and log why.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("pos", 5), 5) << "before the fetch";
    EXPECT_TRUE(h.Logged("Firebase Remote has not initialized successfully."));
    ASSERT_EQ(StartAndFetch(h), std::optional<bool>(true));
    // Fractions are cut off towards zero and not rounded: 2.9 becomes 2, and -2.9 below becomes -2
    // where rounding down would give -3.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("pos", 5), 2);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("neg", 5), -2);
    // 1e300 does not fit into an int, so the largest int is answered instead of an undefined
    // conversion.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("huge", 5), 2147483647);
    EXPECT_FLOAT_EQ(FirebaseRemoteConfigHelper::GetFloat("pos", 5.0f), 2.9f);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("absent", 5), 5);
    // A key that exists but holds no number falls back to the default like an absent one, and is
    // logged as well.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("word", 5), 5);
    EXPECT_TRUE(h.Logged("Remote value word is not a number"));
    // Both the text "true" and the number 1 count as true.
    EXPECT_TRUE(FirebaseRemoteConfigHelper::GetBool("flag", false));
    EXPECT_TRUE(FirebaseRemoteConfigHelper::GetBool("one", false));
    // After a fetch the service's own answer for an absent key wins over the caller's default.
    EXPECT_FALSE(FirebaseRemoteConfigHelper::GetBool("absent", true));
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetString("text", "x"), "hello");
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetString("absent", "x"), "");
    // An object is served as the text it was written as, its members in order.
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetString("config", ""),
              R"({"zeta": [1], "alpha": {"b": 2, "a": 1}})");
    // A late subscriber hears the stored answer at once.
    bool late = false;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        Callback<bool>([&](bool s) { late = s; }));
    EXPECT_TRUE(late);
}

// What the game runs on after a fetch that delivered the keys, one that delivered none, and one
// that failed.
TEST_F(RemoteConfigTest, TheGamesValuesAfterAFetchWithKeysWithoutThemAndAfterAFailure) {
    // The settings to serve, whether the fetch succeeds, and then the values the game must hold
    // afterwards.
    struct Case {
        const char* settings;
        bool success;
        float interval;
        int levelBefore;
        bool internet, policy;
        float timeOut;
        int obstacles;
    };
    // A successful fetch without keys is not the same as a failed one. The interval becomes 23
    // after the first but stays at 18 after the second, and the internet requirement is false
    // after the first but true after the second. The remaining values are equal in both.
    const Case cases[] = {
        {R"({"values": {"time_between_inter_sec": 30, "level_before_inter_sec": 4,
             "is_required_internet": true, "is_toggle_policy": "true", "ad_time_out": 4.5,
             "obstacle_model_set": 3}})",
         true, 30.0f, 4, true, true, 4.5f, 3},
        {R"({"values": {}})", true, 23.0f, 2, false, false, 7.0f, 1},
        {R"({"fetch": {"error_code": 2, "error_message": "throttled"}})", false, 18.0f, 2, true,
         false, 7.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        EngineHarness h;
        // TearDown runs only after the whole loop, so the interval is reset here. Otherwise the
        // failure case would find the 23 of the case before it and not the 18 it expects to be
        // left alone.
        AdsManager::TIME_BETWEEN_ADS = 18.0f;
        WriteSettings(h, c.settings);
        const std::optional<bool> fetched = StartAndFetch(h);
        ASSERT_EQ(fetched, std::optional<bool>(c.success));
        // Reading the optional is valid here because the assertion above ends the test when no
        // answer came.
        RemoteConfigController::AssignRemoteConfigParameters(*fetched);
        EXPECT_FLOAT_EQ(AdsManager::TIME_BETWEEN_ADS, c.interval);
        EXPECT_EQ(RemoteConfigController::GetLevelBeforeInter(), c.levelBefore);
        EXPECT_EQ(RemoteConfigController::GetIsRequiredInternet(), c.internet);
        EXPECT_EQ(RemoteConfigController::GetIsTogglePolicy(), c.policy);
        // The single key ad_time_out sets both time-outs, for interstitials here and for rewarded
        // ads below, although they start from different values.
        EXPECT_FLOAT_EQ(
            Kestrelway::AdsMediation::MAXWrapper::MAXAdsWrapper::TIMEOUT_LOADINTERAD_SEC,
            c.timeOut);
        EXPECT_FLOAT_EQ(Kestrelway::AdsMediation::MAXWrapper::MAXAdsWrapper::TIMEOUT_LOADREWARDAD,
                        c.timeOut);
        EXPECT_EQ(RemoteConfigController::GetObstacleModelSet(), c.obstacles);
        EXPECT_TRUE(h.Logged(std::string("FIREBASE INITED ") + (c.success ? "True" : "False")));
        EXPECT_TRUE(h.Logged(std::string("IS POLICY ON ") + (c.policy ? "True" : "False")));
    }
}

// Code 1 becomes an analytics event, any other code a crash report; both report failure.
TEST_F(RemoteConfigTest, FetchErrorsAreReportedByTheirCodeAndTheCompletionSaysFalse) {
    for (int code : {1, 8}) {
        SCOPED_TRACE(code);
        EngineHarness h;
        // For code 8 the text becomes {"fetch": {"delay_sec": 0.02, "error_code": 8,
        // "error_message": "fetch throttled"}}.
        WriteSettings(h, R"({"fetch": {"delay_sec": 0.02, "error_code": )" + std::to_string(code) +
                             R"(, "error_message": "fetch throttled"}})");
        ASSERT_EQ(StartAndFetch(h), std::optional<bool>(false));
        EXPECT_TRUE(h.Logged("Firebase Error: code " + std::to_string(code) + ", fetch throttled"));
        EXPECT_TRUE(h.Logged("Fetch async failed."));
        const auto events = Lines(h, "analytics.jsonl");
        const auto crashes = Lines(h, "crash_reports.jsonl");
        if (code == 1) {
            // The code is part of the event's name, and the service's message travels as its
            // parameter.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["event"], "FirebaseRCH_Fetch_ErrorCode_1");
            EXPECT_EQ(events[0]["params"]["message"], "fetch throttled");
            EXPECT_TRUE(crashes.empty());
        } else {
            EXPECT_TRUE(events.empty());
            // One failure leaves two records, and their order matters: the log line first, then
            // the exception with the same code and message.
            ASSERT_EQ(crashes.size(), 2u);
            EXPECT_EQ(crashes[0]["kind"], "log");
            EXPECT_EQ(crashes[1]["kind"], "exception");
            EXPECT_EQ(crashes[1]["message"], "Firebase Error: code 8, fetch throttled");
        }
        // A failed fetch leaves the getters on the caller's default, just as before any fetch.
        EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("anything", 9), 9);
    }
}

// Release builds take values fetched within 12 hours from the cache; development builds and a
// stale cache go to the network.
TEST_F(RemoteConfigTest, ReleaseBuildsServeTheCacheForTwelveHoursDevelopmentBuildsNever) {
    // All four starts below share this directory, which is how the cache of one reaches the next.
    // The process id in the name keeps test processes that run side by side apart.
    const fs::path data =
        fs::temp_directory_path() / ("remote-cache-" + std::to_string(::getpid()));
    // Removes what an aborted run with the same process id may have left, since an old cache would
    // change the first answer.
    fs::remove_all(data);
    fs::create_directories(data);
    // Acts as one launch of the app: it writes the value the network would deliver, starts a new
    // engine on the shared directory, fetches, and returns the value the getter then answers. The
    // served argument names the source the fetch must have used.
    const auto boot = [&](bool development, int value, const char* served) -> int {
        std::ofstream(data / "remote_config.json")
            << R"({"values": {"level_before_inter_sec": )" << value << "}}";
        Engine::Options o;
        o.dataDir = data.string();
        o.developmentBuild = development;
        EngineHarness h(o);
        EXPECT_EQ(StartAndFetch(h), std::optional<bool>(true));
        const auto records = Lines(h, "remote_config.jsonl");
        // Calling back() on an empty list is undefined, so a launch without a record returns -1, a
        // value that none of the callers expects.
        if (records.empty()) return -1;
        EXPECT_EQ(records.back()["served"], served);
        // 43200 seconds are 12 hours. Zero makes every cached value too old, which sends a
        // development build to the network.
        EXPECT_EQ(records.back()["cache_expiration_sec"], development ? 0.0 : 43200.0);
        return FirebaseRemoteConfigHelper::GetInt("level_before_inter_sec", 0);
    };
    EXPECT_EQ(boot(false, 3, "network"), 3);
    // The network would now deliver 5, so an answer of 3 proves that the value came from the first
    // launch's cache.
    EXPECT_EQ(boot(false, 5, "cache"), 3) << "fetched less than 12 hours ago";
    EXPECT_EQ(boot(true, 5, "network"), 5);
    // Thirteen hours later the cache has expired.
    nlohmann::json cache = nlohmann::json::parse(std::ifstream(data / "remote_config_cache.json"));
    // Moves the time of the fetch back instead of waiting: 13 hours are 46800 seconds, more than
    // the 43200 allowed.
    cache["fetched_at"] = cache["fetched_at"].get<double>() - 13 * 3600.0;
    std::ofstream(data / "remote_config_cache.json") << cache.dump();
    EXPECT_EQ(boot(false, 6, "network"), 6);
    fs::remove_all(data);
}

// Without the analytics SDK nothing is fetched: waiting subscribers are never told (the start-up's
// time-out carries on), later askers hear false at once, and the defaults hold.
TEST_F(RemoteConfigTest, WithoutAnalyticsNothingIsFetchedAndTheDefaultsHold) {
    EngineHarness h;
    // The settings do hold a value for the level, 9, so the 2 expected further down shows that it
    // was never taken over.
    WriteSettings(h, R"({"analytics": {"dependency_status": "UnavailableOther"},
                         "values": {"level_before_inter_sec": 9}})");
    // The short limit of 18 frames is enough, because here no answer is the expected result.
    EXPECT_EQ(StartAndFetch(h, 0.3), std::nullopt);
    EXPECT_EQ(FirebaseRemoteConfigHelper::initSuccess(), std::optional<bool>(false));
    // Starts as true, so only a callback that really ran with false can satisfy the check below.
    bool told = true;
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        Callback<bool>([&](bool s) { told = s; }));
    EXPECT_FALSE(told);
    EXPECT_FALSE(h.Logged("Fetching data..."));
    EXPECT_EQ(RemoteConfigController::GetLevelBeforeInter(), 2);
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("level_before_inter_sec", 2), 2);
}

TEST_F(RemoteConfigTest, InterstitialsAndThePolicyFollowTheValuesAndTheSavedAcceptance) {
    EngineHarness h;
    WriteSettings(h, R"({"values": {"level_before_inter_sec": 2, "is_toggle_policy": true}})");
    ASSERT_EQ(StartAndFetch(h), std::optional<bool>(true));
    RemoteConfigController::AssignRemoteConfigParameters(true);
    // The remote value is 2 and must be exceeded: with 2 levels unlocked no interstitial may be
    // shown, with 3 it may.
    int unlocked = 2;
    // The source is asked again at each question, so changing the local variable is enough and it
    // need not be set a second time.
    RemoteConfigController::SetUnlockedLevelSource([&] { return unlocked; });
    EXPECT_FALSE(RemoteConfigController::CanShowInterstial());
    unlocked = 3;
    EXPECT_TRUE(RemoteConfigController::CanShowInterstial());

    int opened = 0;
    RemoteConfigController::SetPolicyOpener([&] { ++opened; });
    EXPECT_TRUE(RemoteConfigController::CanShowPolicy());
    // The second call comes while the policy is still open and must not reach the opener again.
    RemoteConfigController::ShowPolicy();
    RemoteConfigController::ShowPolicy();
    EXPECT_EQ(opened, 1) << "opened once while it is open";
    EXPECT_TRUE(RemoteConfigController::GetIsPolicyOn());
    // The acceptance is saved before the policy is turned off, so the check that follows sees both
    // a closed policy and a stored acceptance.
    PlayerPrefs::SetInt("AcceptPolicy", 1);
    RemoteConfigController::TurnOffPolicty();
    EXPECT_FALSE(RemoteConfigController::CanShowPolicy());
    // The opener refers to the local counter, and TearDown does not clear it, so it is removed
    // before the counter goes away.
    RemoteConfigController::SetPolicyOpener({});
}

TEST_F(RemoteConfigTest, ADamagedSettingsFileIsLoggedAndOnlyItsBadMembersAreLeftOut) {
    EngineHarness h;
    // Two fetch members and one value are bad, each in its own way: a negative delay, text in
    // place of a code, and a null.
    WriteSettings(h, R"({"fetch": {"delay_sec": -4, "error_code": "one"},
                         "values": {"obstacle_model_set": 2, "gone": null}})");
    // With the unusable error code left out, the fetch has no error to report and succeeds, and
    // the good value beside the null is still delivered.
    ASSERT_EQ(StartAndFetch(h), std::optional<bool>(true));
    EXPECT_TRUE(h.Logged("fetch.delay_sec must be seconds from 0 to 600"));
    EXPECT_TRUE(h.Logged("fetch.error_code must be a whole number"));
    EXPECT_TRUE(h.Logged("values.gone is null"));
    EXPECT_EQ(FirebaseRemoteConfigHelper::GetInt("obstacle_model_set", 1), 2);

    EngineHarness broken;
    WriteSettings(broken, "{ not json");
    ASSERT_EQ(StartAndFetch(h), std::optional<bool>(true));
    EXPECT_TRUE(broken.Logged("nothing remote"));
}

}  // namespace

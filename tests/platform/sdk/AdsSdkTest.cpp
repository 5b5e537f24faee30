/*
 * Drives the ads SDK through its public calls inside a headless engine and checks which events
 * come back, in what order, on which thread and with what values. A test writes the settings file
 * first, then initialises the SDK, then loads and shows ads while it steps frames, because the
 * answers are timed by the app's clock. The listener callbacks run off the main thread and post
 * what they heard to it, where it is gathered in one list shared by all ad kinds. Some tests also
 * read back the file in which the SDK records its calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AdsSdkSettings.h"
#include "platform/sdk/SdkRecord.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

using json = nlohmann::ordered_json;

// Used for the ads of all four kinds, so a test that finds one kind ready and another not shows
// that state is kept by kind as well as by id.
const std::string kUnit = "0123456789abcdef";

// What a listener heard, moved to the main thread as the adapter moves it.
struct Heard {
    // The callback's name without its "on": onLoadFailed is kept as "loadFailed".
    std::string name;
    // Stays 0 for the two failure events, whose callbacks pass no revenue on.
    double revenue = 0.0;
    int code = 0;
    std::string message;
    // Taken on the thread that made the callback, before the hop to the main thread.
    bool offMainThread = false;
};

class AdsSdkTest : public ::testing::Test {
protected:
    EngineHarness h;
    std::vector<Heard> heard;

    // Writes the data folder's settings file; before the SDK is initialised.
    void Settings(const std::string& text) {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before the SDK can read it.
        std::ofstream(std::filesystem::path(h.dataDir()) / AdsSdkSettings::kDefaultFile) << text;
    }

    // Has to run again after each h.Restart(), and after Settings(), since the settings are read
    // from the file as it stands then.
    void Init() {
        AdsSdk::SetSdkKey("max-secret-key-86");
        AdsSdk::InitializeSdk();
        // Each kind gets its own listener, but they all append to the same list, so an entry does
        // not tell which kind it came from.
        for (const AdsSdkKind kind : {AdsSdkKind::Interstitial, AdsSdkKind::Rewarded,
                                      AdsSdkKind::Banner, AdsSdkKind::AppOpen})
            AdsSdk::SetListener(kind, Listener());
    }

    // Builds callbacks that may run on any thread: they touch the fixture only through a task
    // posted to the main thread, so the list of heard events needs no lock.
    AdsSdkListener Listener() {
        // Fetched here, on the main thread, and captured by value, so the callbacks carry their
        // own way back to it.
        const MainThread::Poster main = MainThread::poster();
        const auto hear = [this, main](Heard what) {
            // Must be asked before the post; inside the posted task the answer would be the main
            // thread for every event.
            what.offMainThread = !MainThread::IsMainThread();
            // Copies the event into the task, because the parameter is gone by the time a later
            // frame runs it.
            main.Post([this, what] { heard.push_back(what); });
        };
        // Makes the callback for the events that carry nothing but ad info. Capturing the bare
        // name pointer is fine because the callers pass string literals.
        const auto ad = [hear](const char* name) {
            return [hear, name](const std::string&, const AdsSdkAdInfo& info) {
                hear({name, info.revenue});
            };
        };
        AdsSdkListener l;
        l.onLoaded = ad("loaded");
        l.onLoadFailed = [hear](const std::string&, const AdsSdkErrorInfo& e) {
            hear({"loadFailed", 0.0, e.code, e.message});
        };
        l.onDisplayed = ad("displayed");
        l.onDisplayFailed = [hear](const std::string&, const AdsSdkErrorInfo& e,
                                   const AdsSdkAdInfo&) {
            hear({"displayFailed", 0.0, e.code, e.message});
        };
        l.onClicked = ad("clicked");
        l.onHidden = ad("hidden");
        l.onRevenuePaid = ad("revenuePaid");
        l.onReceivedReward = [hear](const std::string&, const AdsSdkReward&,
                                    const AdsSdkAdInfo& info) {
            hear({"receivedReward", info.revenue});
        };
        return l;
    }

    // Keeps the order of arrival, so comparing the result with a list checks the sequence of
    // events as well as which ones came.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Heard& what : heard)
            names.push_back(what.name);
        return names;
    }
    // Adds the comparison itself: true counts as 1, false as 0.
    int Count(const std::string& name) const {
        int n = 0;
        for (const Heard& what : heard)
            n += what.name == name;
        return n;
    }
    // Counts everything heard since the list was last cleared, not just what arrives during the
    // wait. With one "loaded" already in the list, times = 4 waits for three more. The default 5
    // seconds are at most 300 frames of 1/60 s.
    bool WaitFor(const std::string& name, int times = 1, double seconds = 5.0) {
        return StepUntil(
            h, [&] { return Count(name) >= times; }, seconds);
    }
    // Loads and waits for the load's answer.
    void Loaded(AdsSdkKind kind) {
        AdsSdk::Load(kind, kUnit);
        // The fatal assertion returns from this function, which is why the helper has to be void.
        ASSERT_TRUE(WaitFor("loaded"));
        // Forgets the load, so that a later Names() begins with the events of the show.
        heard.clear();
    }
};

TEST_F(AdsSdkTest, LoadFillsAfterItsDelayOnAnSdkThread) {
    Settings(R"({"interstitial": {"load_delay_sec": 0.3}})");
    Init();
    // The ad SDK's delays run on the app's clock (stepped frames, headless).
    const double start = Time::realtimeSinceStartupAsDouble();
    AdsSdk::Load(AdsSdkKind::Interstitial, kUnit);
    // Asked before a frame is stepped: the app's clock has not moved, so the 0.3 s cannot have
    // passed.
    EXPECT_FALSE(AdsSdk::IsReady(AdsSdkKind::Interstitial, kUnit));
    ASSERT_TRUE(WaitFor("loaded"));
    EXPECT_GE(Time::realtimeSinceStartupAsDouble() - start, 0.3);
    EXPECT_TRUE(heard[0].offMainThread);
    EXPECT_TRUE(AdsSdk::IsReady(AdsSdkKind::Interstitial, kUnit));
    EXPECT_FALSE(AdsSdk::IsReady(AdsSdkKind::Rewarded, kUnit)) << "ad units are per kind";
}

TEST_F(AdsSdkTest, FailingAndSilentLoads) {
    Settings(R"({"interstitial": {"fill": false, "error_code": 204, "error_message": "No Fill",
                                  "load_delay_sec": 0},
                 "rewarded": {"never_answers": true, "load_delay_sec": 0}})");
    Init();
    AdsSdk::Load(AdsSdkKind::Interstitial, kUnit);
    AdsSdk::Load(AdsSdkKind::Rewarded, kUnit);
    // Repeats a load that is still under way. The SDK ignores it but still records it, with the
    // reason checked at the end.
    AdsSdk::Load(AdsSdkKind::Rewarded, kUnit);
    ASSERT_TRUE(WaitFor("loadFailed"));
    // Half a second, 30 frames, in which a wrong answer to either rewarded load would show up.
    StepFor(h, 0.5);
    ASSERT_EQ(Names(), std::vector<std::string>{"loadFailed"}) << "the rewarded load never answers";
    EXPECT_EQ(heard[0].code, 204);
    EXPECT_EQ(heard[0].message, "No Fill");
    EXPECT_FALSE(AdsSdk::IsReady(AdsSdkKind::Interstitial, kUnit));
    EXPECT_FALSE(AdsSdk::IsReady(AdsSdkKind::Rewarded, kUnit));
    const std::vector<json> loads = RecordCalls(h.dataDir(), AdsSdk::kFile, "load");
    ASSERT_EQ(loads.size(), 3u);
    // The record keeps the order of the calls, so index 2 is the repeated rewarded load.
    EXPECT_EQ(loads[2].value("ignored", ""), "loading");
}

TEST_F(AdsSdkTest, ShowAnswersByWhatIsLoadedAndConfigured) {
    struct Case {
        const char* name;
        const char* settings;
        bool load;
        // In order of arrival; the last one is also the event the test waits for.
        std::vector<std::string> expected;
        // 0 means that the case expects no failure, and the check is skipped.
        int code;
    };
    const Case cases[] = {
        {"not ready", "{}", false, {"displayFailed"}, AdsSdk::kNotReadyCode},
        {"show fails",
         R"({"interstitial": {"show_fails": true}})",
         true,
         {"displayFailed", "hidden"},
         AdsSdk::kDisplayFailedCode},
        {"shows for its duration",
         R"({"interstitial": {"duration_sec": 0.2}})",
         true,
         {"displayed", "revenuePaid", "hidden"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new boot for each case, so that its settings are read afresh and no loaded ad is left
        // from the case before.
        h.Restart();
        heard.clear();
        Settings(c.settings);
        Init();
        if (c.load) Loaded(AdsSdkKind::Interstitial);
        AdsSdk::Show(AdsSdkKind::Interstitial, kUnit);
        ASSERT_TRUE(WaitFor(c.expected.back()));
        // Runs a little past the last expected event, so that a surplus one would land in the list
        // and fail the comparison.
        StepFor(h, 0.1);
        EXPECT_EQ(Names(), c.expected);
        if (c.code != 0) {
            // Both cases with a code expect "displayFailed" first, so entry 0 is the one that
            // holds it.
            EXPECT_EQ(heard[0].code, c.code);
        }
        EXPECT_FALSE(AdsSdk::IsReady(AdsSdkKind::Interstitial, kUnit)) << "a shown ad is spent";
    }
}

TEST_F(AdsSdkTest, RewardIsReceivedBeforeHiddenOnlyWhenEarned) {
    for (const char* result : {"finished", "closed_early"}) {
        SCOPED_TRACE(result);
        h.Restart();
        heard.clear();
        // The raw string stops inside the opened quotes of "result"; the word and the closing
        // quote and braces are added, giving "result": "finished"}} for the first pass.
        Settings(std::string(R"({"rewarded": {"load_delay_sec": 0, "duration_sec": 0.2,
                                               "revenue": 0.03, "result": ")") +
                 result + "\"}}");
        Init();
        Loaded(AdsSdkKind::Rewarded);
        // Taken after the load, so that the time measured covers the show alone.
        const double start = Time::realtimeSinceStartupAsDouble();
        AdsSdk::Show(AdsSdkKind::Rewarded, kUnit);
        ASSERT_TRUE(WaitFor("hidden"));
        EXPECT_GE(Time::realtimeSinceStartupAsDouble() - start, 0.2)
            << "headless, the ad shows for its duration";
        const bool earned = std::string(result) == "finished";
        const std::vector<std::string> expected =
            earned
                ? std::vector<std::string>{"displayed", "revenuePaid", "receivedReward", "hidden"}
                : std::vector<std::string>{"displayed", "revenuePaid", "hidden"};
        EXPECT_EQ(Names(), expected);
        // Every event of the show, "hidden" included, carries the configured revenue of 0.03.
        for (const Heard& what : heard) {
            EXPECT_TRUE(what.offMainThread) << what.name;
            EXPECT_DOUBLE_EQ(what.revenue, 0.03) << what.name;
        }
    }
}

TEST_F(AdsSdkTest, AnotherFullScreenAdCannotShowOverOne) {
    Settings(R"({"interstitial": {"load_delay_sec": 0, "duration_sec": 0.5},
                 "app_open": {"load_delay_sec": 0}})");
    Init();
    // One load at a time: WaitFor cannot tell the kinds apart, and Loaded() clears the list
    // between them.
    Loaded(AdsSdkKind::Interstitial);
    Loaded(AdsSdkKind::AppOpen);
    AdsSdk::Show(AdsSdkKind::Interstitial, kUnit);
    // No frame is stepped between the two calls, so the interstitial, which lasts 0.5 s, still
    // holds the screen.
    AdsSdk::Show(AdsSdkKind::AppOpen, kUnit);
    ASSERT_TRUE(WaitFor("hidden"));
    ASSERT_EQ(Count("displayFailed"), 1);
    // Looks the refusal up by name, so the test does not depend on where it falls among the
    // interstitial's own events.
    for (const Heard& what : heard) {
        if (what.name == "displayFailed") {
            EXPECT_EQ(what.code, AdsSdk::kAlreadyShowingCode);
        }
    }
    EXPECT_TRUE(AdsSdk::IsReady(AdsSdkKind::AppOpen, kUnit)) << "the refused ad stays ready";
}

TEST_F(AdsSdkTest, ShownBannerRefreshesByItselfAndPaysEachImpression) {
    // A negative revenue is the SDK's marker of an unknown one: delivered as it is.
    Settings(R"({"banner": {"load_delay_sec": 0, "refresh_sec": 0.15, "revenue": -1}})");
    Init();
    // Starts the first load by itself; there is no Load() call for the banner here.
    AdsSdk::CreateBanner(kUnit, AdsSdkBannerPosition::BottomCenter);
    AdsSdk::SetBannerBackgroundColor(kUnit, Color::black());
    ASSERT_TRUE(WaitFor("loaded"));
    // More than two refresh periods of 0.15 s, so a refresh running before the show would be
    // heard.
    StepFor(h, 0.4);
    EXPECT_EQ(Names(), std::vector<std::string>{"loaded"}) << "no refresh before it is shown";
    AdsSdk::ShowBanner(kUnit);
    // The load from before the show is still in the list, so this waits for three refreshes.
    ASSERT_TRUE(WaitFor("loaded", 4));
    for (const Heard& what : heard)
        EXPECT_DOUBLE_EQ(what.revenue, -1.0);
    // Four loads are in by now, but the payment for the last may not have been heard when the wait
    // ended, hence at least 3.
    EXPECT_GE(Count("revenuePaid"), 3) << "the first load when shown, then every refresh";
    AdsSdk::HideBanner(kUnit);
    // Lets answers already on their way arrive before the loads are counted.
    StepFor(h, 0.05);
    const int loads = Count("loaded");
    // Over three refresh periods, enough for a refresh that had not stopped to be noticed.
    StepFor(h, 0.5);
    EXPECT_EQ(Count("loaded"), loads) << "a hidden banner does not refresh";
    AdsSdk::ShowBanner(kUnit);
    EXPECT_TRUE(WaitFor("loaded", loads + 1));
}

TEST_F(AdsSdkTest, SettingsDefaultsAndADamagedMemberLeftOut) {
    const AdsSdkSettings defaults;
    const AdsSdkKindSettings& inter = defaults.Of(AdsSdkKind::Interstitial);
    EXPECT_TRUE(inter.fill);
    EXPECT_DOUBLE_EQ(inter.loadDelaySec, 0.5);
    EXPECT_FALSE(inter.neverAnswers || inter.showFails);
    EXPECT_DOUBLE_EQ(inter.durationSec, 2.0);
    EXPECT_DOUBLE_EQ(defaults.Of(AdsSdkKind::Rewarded).durationSec, 3.0);
    EXPECT_TRUE(defaults.Of(AdsSdkKind::Rewarded).rewardEarned);
    EXPECT_DOUBLE_EQ(defaults.Of(AdsSdkKind::AppOpen).durationSec, 2.0);
    EXPECT_DOUBLE_EQ(defaults.Of(AdsSdkKind::Banner).refreshSec, 0.0);

    // Three sorts of damage: a text where a number belongs, a word that is not a known result, and
    // a kind that does not exist.
    Settings(R"({"interstitial": {"load_delay_sec": "soon", "fill": false, "revenue": 0.5},
                 "rewarded": {"result": "maybe", "duration_sec": 1},
                 "popup": {}})");
    // Reading the settings is what logs the complaints, so it comes before the log checks; the SDK
    // itself is not initialised here.
    const AdsSdkSettings& read = AdsSdkSettings::Current();
    EXPECT_TRUE(h.Logged("interstitial.load_delay_sec"));
    EXPECT_TRUE(h.Logged("rewarded.result"));
    EXPECT_TRUE(h.Logged("popup"));
    // This 0.5 is the default standing in for "soon", while the revenue of 0.5 below comes from
    // the file.
    EXPECT_DOUBLE_EQ(read.Of(AdsSdkKind::Interstitial).loadDelaySec, 0.5);
    EXPECT_FALSE(read.Of(AdsSdkKind::Interstitial).fill);
    EXPECT_DOUBLE_EQ(read.Of(AdsSdkKind::Interstitial).revenue, 0.5);
    EXPECT_TRUE(read.Of(AdsSdkKind::Rewarded).rewardEarned);
    // The default is 3, so 1 shows that the good member was kept although "result" beside it was
    // damaged.
    EXPECT_DOUBLE_EQ(read.Of(AdsSdkKind::Rewarded).durationSec, 1.0);
}

TEST_F(AdsSdkTest, CallsWaitForInitialisationAndTheRecordHoldsNoSecret) {
    // Comes before Init() on purpose: the call is refused with a log line, yet still recorded.
    AdsSdk::Load(AdsSdkKind::Interstitial, kUnit);
    EXPECT_TRUE(h.Logged("before the SDK was initialised"));
    // Atomic, so that the listener may set it from another thread while the test reads it.
    std::atomic<bool> initialised{false};
    AdsSdk::AddInitializedListener([&] { initialised = true; });
    AdsSdk::SetVerboseLogging(true);
    Init();
    AdsSdk::ShowMediationDebugger();
    // Waits for the file itself: both the debugger call and the word "initialized" have to be in
    // it before it is examined.
    ASSERT_TRUE(StepUntil(h, [&] {
        return !RecordCalls(h.dataDir(), AdsSdk::kFile, "showMediationDebugger").empty() &&
               FileText(std::filesystem::path(h.dataDir()) / AdsSdk::kFile)
                       .find("\"initialized\"") != std::string::npos;
    }));
    EXPECT_TRUE(initialised);
    EXPECT_EQ(RecordCalls(h.dataDir(), AdsSdk::kFile, "load")[0].value("ignored", ""),
              "not initialised");
    const json key = RecordCalls(h.dataDir(), AdsSdk::kFile, "setSdkKey")[0];
    EXPECT_EQ(key.value("sdkKeyFingerprint", ""), SdkRecord::Fingerprint("max-secret-key-86"));
    // Searches the raw text of the whole file, so the key would be found in any call's line and
    // under any member name.
    EXPECT_EQ(
        FileText(std::filesystem::path(h.dataDir()) / AdsSdk::kFile).find("max-secret-key-86"),
        std::string::npos);
}

}  // namespace

/*
 * Checks the attribution wrapper by the calls that the headless SDK records in a file. Ad revenue
 * takes two ways: straight to the SDK's ad revenue module, and as an ordinary event that needs a
 * started SDK and goes out on the main thread. The fixture creates the wrapper on a game object
 * and steps one frame to start it, after which tests call the static functions and read back the
 * recorded lines. JSON is kept in an ordered type, so comparisons of whole events also check the
 * order of their entries.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SdkRecord.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

using Kestrelway::AppsFlyerWrapperNS::AppsFlyerWrapper;
using json = nlohmann::ordered_json;

class AppsFlyerWrapperTest : public ::testing::Test {
protected:
    // A wrapper on its object, started by one frame unless `start` is false.
    AppsFlyerWrapper* MakeWrapper(bool start = true) {
        AppsFlyerWrapper* wrapper =
            GameObject::Create("AppsFlyerWrapper")->AddComponent<AppsFlyerWrapper>();
        // Has to be set between adding the component and the first frame, because the automatic
        // start happens in that frame.
        wrapper->initializeAutomatically = start;
        h.Step();
        return wrapper;
    }
    std::vector<json> Calls(const std::string& call) const {
        return RecordCalls(h.dataDir(), AttributionSdk::kFile, call);
    }
    // {"name": ..., "values": {...}} of every event sent.
    std::vector<json> Events() const {
        // Keeps just the name and the values of a recorded line, so that whole events can be
        // compared without the SDK and call fields.
        std::vector<json> events;
        for (const json& line : Calls("sendEvent"))
            events.push_back({{"name", line["name"]}, {"values", line["values"]}});
        return events;
    }

    EngineHarness h;
};

// Numbers written with a decimal comma, as in much of Europe, for as long as it lives.
struct CommaDecimalLocale {
    struct Punct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // Setting the global locale returns the previous one, which the destructor restores. The
    // locale takes ownership of the facet, so nothing has to delete it.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new Punct));
    ~CommaDecimalLocale() { std::locale::global(before); }
};

TEST_F(AppsFlyerWrapperTest, RevenueGoesToTheModuleAndAsAnEventWithSevenDecimals) {
    // Held for the whole test, so that amounts printed with the global locale would show a comma
    // and fail the comparisons with "0.0001040".
    const CommaDecimalLocale comma;
    MakeWrapper();
    // A brace list made only of pairs that start with a string becomes a JSON object, any other
    // list an array. That is why event can be compared as an object while module is read by index.
    struct Case {
        bool admob;
        double value;
        const char* eventName;
        AttributionValues extra;
        json module;  // network, mediationNetwork, revenue
        json event;
    };
    // AdMob amounts arrive in millionths of the currency: 104.0 must be recorded as 0.000104, the
    // same amount as the first MAX case. The extra placement entry has to stand after the content
    // type and before the currency.
    const std::vector<Case> cases = {
        {false,
         0.000104,
         "",
         {},
         {"max", "applovin_max", 0.000104},
         {{"name", "show_ad"},
          {"values",
           {{"af_quantity", "1"},
            {"af_content_type", "max_revenue"},
            {"af_currency", "USD"},
            {"revenue", "0.0001040"}}}}},
        {false,
         0.0123,
         "banner_paid",
         {{"placement", "home"}},
         {"max", "applovin_max", 0.0123},
         {{"name", "banner_paid"},
          {"values",
           {{"af_quantity", "1"},
            {"af_content_type", "max_revenue"},
            {"placement", "home"},
            {"af_currency", "USD"},
            {"revenue", "0.0123000"}}}}},
        {true,
         104.0,
         "",
         {},
         {"admob", "google_admob", 0.000104},
         {{"name", "show_ad"},
          {"values",
           {{"af_quantity", "1"},
            {"af_content_type", "admob_revenue"},
            {"af_currency", "USD"},
            {"revenue", "0.0001040"}}}}},
        {false,
         2.5,
         "",
         {},
         {"max", "applovin_max", 2.5},
         {{"name", "show_ad"},
          {"values",
           {{"af_quantity", "1"},
            {"af_content_type", "max_revenue"},
            {"af_currency", "USD"},
            {"revenue", "2.5000000"}}}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        if (c.admob) {
            AppsFlyerWrapper::TrackRevenueAdmob(c.value, "USD", c.eventName, c.extra);
        } else {
            AppsFlyerWrapper::TrackRevenueMAX(c.value, "USD", c.eventName, c.extra);
        }
        // The record grows with each case, so the last line is the one this case caused.
        const json module = Calls("adRevenue.logAdRevenue").back();
        EXPECT_EQ(module["network"], c.module[0]);
        EXPECT_EQ(module["mediationNetwork"], c.module[1]);
        // The module receives the amount as a number, while the event carries it as text with
        // seven decimals, 0.0123 as "0.0123000".
        EXPECT_DOUBLE_EQ(module["revenue"].get<double>(), c.module[2].get<double>());
        EXPECT_EQ(module["currency"], "USD");
        // The module hears the parameters before the currency and the text are added.
        json moduleValues = c.event["values"];
        moduleValues.erase("af_currency");
        moduleValues.erase("revenue");
        EXPECT_EQ(module["values"], moduleValues);
        EXPECT_EQ(Events().back(), c.event) << "with the entries in this order";
    }
    EXPECT_TRUE(h.Logged("AppsFlyerWrapper: ad revenue 0.0001040 USD"));
}

// Covers the three ways to log an event, the loss of focus and the event half of a revenue report,
// none of which may be sent before the start.
TEST_F(AppsFlyerWrapperTest, EventsBeforeTheStartAreDroppedWhileRevenueStillReachesTheModule) {
    AppsFlyerWrapper* wrapper = MakeWrapper(false);
    AppsFlyerWrapper::LogEvent("level_start", "level", 3);
    AppsFlyerWrapper::LogEvent("level_start");
    AppsFlyerWrapper::LogEvent("level_start", {{"level", "3"}});
    Application::NotifyFocus(false);
    AppsFlyerWrapper::TrackRevenueMAX(0.000104, "USD", "");
    EXPECT_FALSE(AppsFlyerWrapper::Initialized());
    EXPECT_TRUE(Calls("startSDK").empty());
    EXPECT_TRUE(Events().empty());
    // The module's half of the same revenue call does not wait for the start.
    EXPECT_EQ(Calls("adRevenue.logAdRevenue").size(), 1u);

    wrapper->Initialize();
    AppsFlyerWrapper::LogEvent("level_start");
    EXPECT_TRUE(AppsFlyerWrapper::Initialized());
    // One event and not more: those logged before the start were dropped, not kept for later.
    EXPECT_EQ(Events().size(), 1u);
}

// Numbers are turned into text as well, 12 into "12" and 0.1 into "0.1". The pair list is sent as
// given, with b before a, and not sorted by key.
TEST_F(AppsFlyerWrapperTest, EveryOverloadSendsItsValueAsText) {
    MakeWrapper();
    AppsFlyerWrapper::LogEvent("stage_won", "stage", 12);
    AppsFlyerWrapper::LogEvent("stage_time", "seconds", 0.1);
    AppsFlyerWrapper::LogEvent("stage_end", "result", "boss");
    AppsFlyerWrapper::LogEvent("stage_quit");
    AppsFlyerWrapper::LogEvent("stage_pair", {{"b", "2"}, {"a", "1"}});
    EXPECT_EQ(Events(), (std::vector<json>{
                            {{"name", "stage_won"}, {"values", {{"stage", "12"}}}},
                            {{"name", "stage_time"}, {"values", {{"seconds", "0.1"}}}},
                            {{"name", "stage_end"}, {"values", {{"result", "boss"}}}},
                            {{"name", "stage_quit"}, {"values", {{"", ""}}}},
                            {{"name", "stage_pair"}, {"values", {{"b", "2"}, {"a", "1"}}}},
                        }));
}

TEST_F(AppsFlyerWrapperTest, LeavingTheAppSendsItsEventWithOneEmptyEntry) {
    AppsFlyerWrapper* wrapper = MakeWrapper();
    // Of the three focus changes only this one sends an event. Coming back sends none, and neither
    // does the second loss once the event's name has been replaced.
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    wrapper->eventLogOnAppLoseFocus = "";
    Application::NotifyFocus(false);
    const json inBackground = {{"name", "in_background"}, {"values", {{"", ""}}}};
    EXPECT_EQ(Events(), std::vector<json>{inBackground});
    // Compares the raw text of the line, which also fixes the order of its fields.
    EXPECT_EQ(
        Calls("sendEvent").front().dump(),
        R"({"sdk":"attribution","call":"sendEvent","name":"in_background","values":{"":""}})");
}

TEST_F(AppsFlyerWrapperTest, DevelopmentBuildsReportBadNamesAndStillSendThem) {
    MakeWrapper();
    // One character over the limit of 40.
    const std::string longName(41, 'a');
    struct Case {
        bool development;
        std::string name;
        std::vector<std::string> reports;
    };
    // The last case repeats the first name in a release build, where the same name must pass
    // without a report.
    const std::vector<Case> cases = {
        {true, "show ad", {"Event 'show ad' with param '' contains invalid characters"}},
        {true, longName, {"Event '" + longName + "' with param '' exceeds 40 characters"}},
        {true, "_show_ad", {"Event '_show_ad' with param '' contains invalid characters"}},
        {true, "show_ad", {}},
        {false, "show ad", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.development ? " (development)" : " (release)"));
        Application::SetDevelopmentBuild(c.development);
        // Drops the reports of the case before, since the loop below collects every exception in
        // the log.
        h.ClearLog();
        // The wrapper and its record live on through all cases, so a case is judged by the one
        // event it adds.
        const size_t sent = Events().size();
        AppsFlyerWrapper::LogEvent(c.name);
        std::vector<std::string> reports;
        for (const EngineHarness::LogLine& line : h.log())
            if (line.type == LogType::Exception) reports.push_back(line.message);
        EXPECT_EQ(reports, c.reports);
        ASSERT_EQ(Events().size(), sent + 1);
        EXPECT_EQ(Events().back()["name"], c.name);
    }
}

TEST_F(AppsFlyerWrapperTest, StartsOnceFromTheFirstObjectWithTheSettingsItWasGiven) {
    AppsFlyerWrapper* first =
        GameObject::Create("AppsFlyerWrapper")->AddComponent<AppsFlyerWrapper>();
    // Read from the game's deployment settings when it woke: the placeholders.
    EXPECT_EQ(first->devKey, "");
    EXPECT_EQ(first->appID, "id0000000000");
    EXPECT_TRUE(first->getConversionData);
    // Set after the component woke but before the first frame, so the start must use this value
    // and not the one read on waking.
    first->devKey = "af-dev-key-5e1";
    GameObject::Create("AppsFlyerWrapper (copy)")->AddComponent<AppsFlyerWrapper>();
    // The conversion data arrives some time after the start and is the last call expected, so once
    // it is recorded the list of calls below is complete.
    ASSERT_TRUE(StepUntil(h, [&] { return !Calls("AFLog").empty(); }));

    EXPECT_EQ(AppsFlyerWrapper::Instance(), first);
    // The second object must have removed itself, and the single initSDK in the list below shows
    // that it did not start the SDK again.
    EXPECT_EQ(GameObject::Find("AppsFlyerWrapper (copy)"), nullptr);
    std::vector<std::string> calls;
    for (const json& line : RecordLines(h.dataDir(), AttributionSdk::kFile))
        if (line["sdk"] == "attribution") calls.push_back(line["call"]);
    // The SDK is initialised before the ad revenue module is set up and started, and startSDK
    // comes after both.
    EXPECT_EQ(calls, (std::vector<std::string>{"setIsDebug", "initSDK", "adRevenue.setIsDebug",
                                               "adRevenue.start", "startSDK", "AFLog"}));
    const json init = Calls("initSDK").front();
    // The record holds a fingerprint of the key. The checks at the end make sure that the key
    // itself appears neither in the log nor in the file.
    EXPECT_EQ(init["devKeyFingerprint"], SdkRecord::Fingerprint("af-dev-key-5e1"));
    EXPECT_EQ(init["conversionDataListener"], true);
    EXPECT_EQ(Calls("AFLog").front()["label"], "didReceiveConversionData");
    EXPECT_FALSE(h.Logged("no attribution key"));
    EXPECT_FALSE(h.Logged("af-dev-key-5e1"));
    EXPECT_EQ(
        FileText(std::filesystem::path(h.dataDir()) / AttributionSdk::kFile).find("af-dev-key-5e1"),
        std::string::npos);
}

TEST_F(AppsFlyerWrapperTest, AnEmptyKeyIsSaidOnceAndTheSdkStillStarts) {
    AppsFlyerWrapper* wrapper =
        GameObject::Create("AppsFlyerWrapper")->AddComponent<AppsFlyerWrapper>();
    wrapper->getConversionData = false;
    h.Step();
    // The frame above has already started the SDK, so this second call must change nothing: the
    // message and startSDK both stay at one.
    wrapper->Initialize();
    EXPECT_EQ(h.CountLogged("AppsFlyerWrapper: no attribution key in the deployment settings"), 1);
    EXPECT_EQ(Calls("startSDK").size(), 1u);
    EXPECT_EQ(Calls("initSDK").front()["conversionDataListener"], false);
    // Waits four times the usual delay of the conversion data, so that its absence means it is not
    // coming and not that it is late.
    StepFor(h, 4 * AttributionSdk::kConversionDelaySec);
    EXPECT_TRUE(Calls("AFLog").empty()) << "no listener, no conversion data";
}

TEST_F(AppsFlyerWrapperTest,
       RevenueFromAnSdkThreadReachesTheModuleAtOnceAndTheEventOnTheMainThread) {
    MakeWrapper();
    std::thread sdk([] { AppsFlyerWrapper::TrackRevenueMAX(0.000104, "USD", ""); });
    // Joined before any check, so the call has fully returned and whatever is still missing is
    // waiting for the main thread.
    sdk.join();
    EXPECT_EQ(Calls("adRevenue.logAdRevenue").size(), 1u);
    EXPECT_TRUE(Events().empty());
    // The log line is held back together with the event; both appear only after the frame below.
    EXPECT_FALSE(h.Logged("ad revenue"));
    h.Step();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0]["values"]["revenue"], "0.0001040");
    EXPECT_TRUE(h.Logged("AppsFlyerWrapper: ad revenue 0.0001040 USD"));
}

TEST_F(AppsFlyerWrapperTest, ARequestResponseIsLoggedAndRaised) {
    AppsFlyerWrapper* wrapper = MakeWrapper();
    const void* heardSender = nullptr;
    int heardCode = 0;
    // The listener must receive the very sender pointer that was passed in, so the test compares
    // addresses and not values.
    AppsFlyerWrapper::OnRequestResponse().AddListener(
        [&](const void* sender, const AttributionRequestEventArgs& e) {
            heardSender = sender;
            heardCode = e.statusCode;
        });
    const int sender = 0;
    wrapper->AppsFlyerOnRequestResponse(&sender, {404, "not found"});
    EXPECT_EQ(heardSender, &sender);
    EXPECT_EQ(heardCode, 404);
    EXPECT_TRUE(h.Logged("AppsFlyerOnRequestResponse status code 404"));
    // The recorded text keeps its leading space, so label and text joined give exactly the logged
    // line.
    const json line = Calls("AFLog").back();
    EXPECT_EQ(line["label"], "AppsFlyerOnRequestResponse");
    EXPECT_EQ(line["text"], " status code 404");
}

}  // namespace

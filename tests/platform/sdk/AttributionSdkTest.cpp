/*
 * Checks the attribution and messaging SDKs by what they write to the record file they share and
 * by what their listeners hear. A test makes its calls, steps the engine past the configured
 * answer delays, then compares the recorded lines or the answers gathered. Keys and tokens may
 * appear in that file only as fingerprints, so the raw text is searched as well as the parsed
 * lines. The listener tests also cover when an answer comes, how often, on which thread, and what
 * happens if the listener's object is destroyed first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkTokens.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

using json = nlohmann::ordered_json;

// Unparsed text, so that a search for a secret covers member names and values alike.
std::string AttributionFile(const EngineHarness& h) {
    return FileText(std::filesystem::path(h.dataDir()) / AttributionSdk::kFile);
}

TEST(AttributionSdkTest, EveryCallIsOneLineAndSecretsOnlyAsFingerprints) {
    EngineHarness h;
    AttributionSdk::SetIsDebug(true);
    AttributionSdk::InitSdk("dev-key-9f2", "id0000000042", nullptr);
    // With no key given, the expected line has devKeySet false and leaves the fingerprint member
    // out altogether.
    AttributionSdk::InitSdk("", "id1", nullptr);
    AttributionSdk::StartSdk();
    AttributionSdk::SendEvent("in_background", {{"", ""}});
    AttributionSdk::UpdateServerUninstallToken("push-token-77");
    AttributionSdk::AFLog("label", "text");
    AttributionAdRevenue::SetIsDebug(false);
    AttributionAdRevenue::Start();
    AttributionAdRevenue::LogAdRevenue("max", AttributionAdRevenue::MediationNetwork::ApplovinMax,
                                       0.25, "USD", {{"af_quantity", "1"}});
    // ordered_json compares objects member by member in sequence, so these lines pin the order of
    // the members as well as their values.
    const std::vector<json> expected = {
        {{"sdk", "attribution"}, {"call", "setIsDebug"}, {"debug", true}},
        {{"sdk", "attribution"},
         {"call", "initSDK"},
         {"devKeySet", true},
         {"devKeyFingerprint", SdkRecord::Fingerprint("dev-key-9f2")},
         {"appID", "id0000000042"},
         {"conversionDataListener", false}},
        {{"sdk", "attribution"},
         {"call", "initSDK"},
         {"devKeySet", false},
         {"appID", "id1"},
         {"conversionDataListener", false}},
        {{"sdk", "attribution"}, {"call", "startSDK"}},
        {{"sdk", "attribution"},
         {"call", "sendEvent"},
         {"name", "in_background"},
         {"values", {{"", ""}}}},
        {{"sdk", "attribution"},
         {"call", "updateServerUninstallToken"},
         {"tokenFingerprint", SdkRecord::Fingerprint("push-token-77")}},
        {{"sdk", "attribution"}, {"call", "AFLog"}, {"label", "label"}, {"text", "text"}},
        {{"sdk", "attribution"}, {"call", "adRevenue.setIsDebug"}, {"debug", false}},
        {{"sdk", "attribution"}, {"call", "adRevenue.start"}},
        {{"sdk", "attribution"},
         {"call", "adRevenue.logAdRevenue"},
         {"network", "max"},
         {"mediationNetwork", "applovin_max"},
         {"revenue", 0.25},
         {"currency", "USD"},
         {"values", {{"af_quantity", "1"}}}},
    };
    // Compares the complete file, so an extra or missing line fails too, not just a wrong one.
    EXPECT_EQ(RecordLines(h.dataDir(), AttributionSdk::kFile), expected);
    const std::string text = AttributionFile(h);
    EXPECT_EQ(text.find("dev-key-9f2"), std::string::npos);
    EXPECT_EQ(text.find("push-token-77"), std::string::npos);
}

TEST(AttributionSdkTest, ValuesKeepTheirFirstOrderAndASecondSetReplacesInPlace) {
    AttributionValues values{{"b", "1"}, {"a", "2"}};
    // "b" is already there: its value changes but it stays ahead of "a", while the new "c" goes to
    // the end.
    values.Set("b", "3");
    values.Set("c", "4");
    EXPECT_EQ(values, (AttributionValues{{"b", "3"}, {"a", "2"}, {"c", "4"}}));
    // Values come out as text even when the JSON holds a number: 3 becomes "3".
    EXPECT_EQ(AttributionSdk::CallbackStringToDictionary(R"({"af_status":"Organic","n":3})"),
              (AttributionValues{{"af_status", "Organic"}, {"n", "3"}}));
    // Text that cannot be parsed gives an empty set of values instead of an exception.
    EXPECT_TRUE(AttributionSdk::CallbackStringToDictionary("not json").empty());
}

// Keeps each successful answer, so a test can count the answers as well as read them. The other
// three callbacks are pure overrides that do nothing.
struct CountingListener : AttributionConversionListener {
    std::vector<std::string> data;
    // Goes false at the first answer on another thread and stays false, whatever thread later ones
    // use.
    bool onMainThread = true;
    void onConversionDataSuccess(const std::string& conversionData) override {
        onMainThread = onMainThread && MainThread::IsMainThread();
        data.push_back(conversionData);
    }
    void onConversionDataFail(const std::string&) override {}
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
};

TEST(AttributionSdkTest, ConversionDataIsAnsweredOnceAfterStartOnTheMainThread) {
    EngineHarness h;
    CountingListener listener;
    AttributionSdk::InitSdk("", "id1", &listener);
    h.Step();
    // Twice the delay after which an answer would come, so silence here means that InitSdk alone
    // does not trigger it.
    StepFor(h, 2 * AttributionSdk::kConversionDelaySec);
    EXPECT_TRUE(listener.data.empty()) << "nothing is answered before the start";
    AttributionSdk::StartSdk();
    // The repeated start must not bring a second answer.
    AttributionSdk::StartSdk();
    ASSERT_TRUE(StepUntil(h, [&] { return !listener.data.empty(); }));
    // Keeps stepping well past the first answer, so that one caused by the second start would be
    // counted below.
    StepFor(h, 4 * AttributionSdk::kConversionDelaySec);
    ASSERT_EQ(listener.data.size(), 1u);
    EXPECT_TRUE(listener.onMainThread);
    EXPECT_EQ(json::parse(listener.data[0]).value("af_status", ""), "Organic");
}

// Lives outside the component because the component is destroyed before the count is checked.
int g_goneListenerCalls = 0;

// Both an engine component and a listener, so destroying its GameObject ends the listener too.
struct ListenerComponent : Component, AttributionConversionListener {
    void onConversionDataSuccess(const std::string&) override { ++g_goneListenerCalls; }
    void onConversionDataFail(const std::string&) override {}
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
};

TEST(AttributionSdkTest, AListenerObjectGoneBeforeTheAnswerIsNotCalled) {
    EngineHarness h;
    GameObject* holder = GameObject::Create("Listener");
    auto* listener = holder->AddComponent<ListenerComponent>();
    AttributionSdk::InitSdk("", "id1", listener);
    AttributionSdk::StartSdk();
    // Called after the start, so an answer is already due when the listener goes away.
    Object::Destroy(holder);
    // Destroy takes effect at the end of a frame; this step carries it out before the answer's
    // delay is waited for.
    h.Step();
    StepFor(h, 4 * AttributionSdk::kConversionDelaySec);
    EXPECT_EQ(g_goneListenerCalls, 0);
}

TEST(MessagingSdkTest, TheKeptTokenReachesEverySubscriberAndOnlySubscriptionsAreRecorded) {
    EngineHarness h;
    std::vector<std::string> first, second, late;
    // Makes a handler that appends each token to the given vector. It holds a reference, so the
    // vector has to outlive the subscription's deliveries.
    const auto into = [](std::vector<std::string>& out) {
        return MessagingSdk::TokenReceivedHandler(
            [&out](const void*, const MessagingSdk::TokenReceivedEventArgs& e) {
                out.push_back(e.token);
            });
    };
    MessagingSdk::SubscribeTokenReceived(into(first));
    MessagingSdk::SubscribeTokenReceived(into(second));
    // The unary plus turns the lambda into a plain function pointer.
    MessagingSdk::SubscribeMessageReceived(
        +[](const void*, const MessagingSdk::MessageReceivedEventArgs&) {});
    EXPECT_TRUE(first.empty()) << "the token comes from an SDK thread, never at once";
    ASSERT_TRUE(StepUntil(h, [&] { return !first.empty() && !second.empty(); }));
    // Subscribes after the token was delivered to the others; the kept token must still reach it.
    MessagingSdk::SubscribeTokenReceived(into(late));
    ASSERT_TRUE(StepUntil(h, [&] { return !late.empty(); }));
    // Time for a repeated delivery to show up; each list below must hold the token exactly once.
    StepFor(h, 4 * MessagingSdk::kTokenDelaySec);

    const std::string token = SdkTokens::Get(SdkTokens::kMessaging);
    EXPECT_EQ(first, std::vector<std::string>{token});
    EXPECT_EQ(second, std::vector<std::string>{token});
    EXPECT_EQ(late, std::vector<std::string>{token});
    const json subscribeToken = {{"sdk", "messaging"}, {"call", "subscribeTokenReceived"}};
    const json subscribeMessage = {{"sdk", "messaging"}, {"call", "subscribeMessageReceived"}};
    // Four subscriptions, four lines, in call order: the three deliveries add nothing to the
    // record.
    EXPECT_EQ(
        RecordLines(h.dataDir(), AttributionSdk::kFile),
        (std::vector<json>{subscribeToken, subscribeToken, subscribeMessage, subscribeToken}));
    EXPECT_EQ(AttributionFile(h).find(token), std::string::npos);

    // The same installation, a second run: the same token.
    h.Restart();
    std::vector<std::string> again;
    MessagingSdk::SubscribeTokenReceived(into(again));
    ASSERT_TRUE(StepUntil(h, [&] { return !again.empty(); }));
    // Compared with the token from before the restart, which shows that it belongs to the
    // installation and not to the run.
    EXPECT_EQ(again, std::vector<std::string>{token});
}

}  // namespace

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkTokens.h"
#include "services/analytics/FirebaseManager.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "services/attribution/FirebaseCloudMessagingHelper.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

using Kestrelway::AppsFlyerWrapperNS::AppsFlyerWrapper;

// The analytics, attribution and messaging objects, as the services' start makes them, with the
// analytics SDK answering as `analytics` (the stand-in's "analytics" settings) says.
class UninstallMeasurementTest : public ::testing::Test {
protected:
    void StartServices(const std::string& analytics) {
        // The text is pasted in as raw JSON, so `analytics` must be a whole JSON value. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // first component is made.
        std::ofstream(std::filesystem::path(h.dataDir()) / "remote_config.json")
            << R"({"analytics": )" << analytics << "}";
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
        GameObject::Create("AppsFlyerWrapper")->AddComponent<AppsFlyerWrapper>();
        GameObject::Create("FirebaseCloudMessagingHelper")
            ->AddComponent<FirebaseCloudMessagingHelper>();
        h.Step();
    }
    size_t CallCount(const std::string& call) const {
        return RecordCalls(h.dataDir(), AttributionSdk::kFile, call).size();
    }

    EngineHarness h;
};

TEST_F(UninstallMeasurementTest, TheTokenReachesTheAttributionSdkOnlyOnceAnalyticsIsReady) {
    StartServices(R"({"ready_delay_sec": 0.3})");
    EXPECT_TRUE(AppsFlyerWrapper::Initialized());
    // Still inside the 0.3 s ready delay, so nothing may have been subscribed yet.
    StepFor(h, 0.1);
    EXPECT_EQ(CallCount("subscribeTokenReceived"), 0u);
    EXPECT_FALSE(FirebaseCloudMessagingHelper::initSuccess());

    ASSERT_TRUE(StepUntil(h, [&] { return CallCount("updateServerUninstallToken") > 0; }));
    // Four more token delays give a repeated hand-over time to show up, so the count of one below
    // means once, not once so far.
    StepFor(h, 4 * MessagingSdk::kTokenDelaySec);
    const std::string token = SdkTokens::Get(SdkTokens::kMessaging);
    const auto uninstall =
        RecordCalls(h.dataDir(), AttributionSdk::kFile, "updateServerUninstallToken");
    // Stops the test on a wrong count, since the next line indexes the first call.
    ASSERT_EQ(uninstall.size(), 1u);
    EXPECT_EQ(uninstall[0]["tokenFingerprint"], SdkRecord::Fingerprint(token));
    EXPECT_TRUE(FirebaseCloudMessagingHelper::initSuccess());
    // Two token listeners (uninstall measurement, the messaging helper) and one for messages.
    EXPECT_EQ(CallCount("subscribeTokenReceived"), 2u);
    EXPECT_EQ(CallCount("subscribeMessageReceived"), 1u);
    EXPECT_TRUE(h.Logged("FirebaseCloudMessagingHelper: received a registration token"));

    MessagingSdk::Deliver({"sender-42"});
    EXPECT_TRUE(h.Logged("Received a new message from: sender-42"));

    // Nothing secret in the record or the log.
    EXPECT_EQ(FileText(std::filesystem::path(h.dataDir()) / AttributionSdk::kFile).find(token),
              std::string::npos);
    EXPECT_FALSE(h.Logged(token));
}

TEST_F(UninstallMeasurementTest, AnalyticsNeverReadyPassesNoTokenAndInstallsNoListeners) {
    for (const char* analytics :
         {R"({"never_answers": true})", R"({"dependency_status": "UnavailableMissing"})"}) {
        SCOPED_TRACE(analytics);
        h.Restart();
        // The counts come from this file, so calls recorded in an earlier pass would be counted
        // again. On the first pass a missing file does no harm: remove returns false without
        // throwing.
        std::filesystem::remove(std::filesystem::path(h.dataDir()) / AttributionSdk::kFile);
        StartServices(analytics);
        StepFor(h, 0.3);
        EXPECT_TRUE(AppsFlyerWrapper::Initialized());
        EXPECT_EQ(CallCount("subscribeTokenReceived"), 0u);
        EXPECT_EQ(CallCount("subscribeMessageReceived"), 0u);
        EXPECT_EQ(CallCount("updateServerUninstallToken"), 0u);
        EXPECT_FALSE(FirebaseCloudMessagingHelper::initSuccess());
    }
}

}  // namespace

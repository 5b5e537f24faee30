#pragma once
// The install-attribution service: starts its SDK (platform/sdk/AttributionSdk.h) once a run from
// a persistent object, reports ad revenue to its ad-revenue module, sends an event when the app
// loses focus, and offers event logging with the analytics facade's name rules
// (services/analytics/EventNameRules.h).
//
// The object's first wrapper becomes the instance and survives scene changes; a later one destroys
// its object. When it wakes it takes the account key, the application identifier and whether to
// hear conversion data from the deployment settings (services/DeploymentSettings.h); a test may
// set them before the first frame. When it starts, unless told not to, it initialises and starts
// the SDK and its ad-revenue module and sets up uninstall measurement. Until then every event is
// dropped without a word; revenue still reaches the ad-revenue module.
//
// Main thread only, except TrackRevenueMAX: the ad adapter may raise banner revenue on its SDK's
// thread, and then the revenue goes to the module at once and the rest (the event, the console
// line) follows on the main thread.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sdk/AttributionSdk.h"

namespace Kestrelway::AppsFlyerWrapperNS {

class AppsFlyerWrapper : public Component, public AttributionConversionListener {
public:
    static constexpr const char* REVENUE_PARAM_NAME = "revenue";
    // Said once when the SDK starts without an account key (the repository's placeholder). Not a
    // warning: every build of this repository runs without one.
    static constexpr const char* kNoKeyNote =
        "AppsFlyerWrapper: no attribution key in the deployment settings";

    bool initializeAutomatically = true;
    // Deployment settings, read when the component wakes.
    std::string devKey;
    std::string appID;
    bool getConversionData = false;
    // Declared for the scene's sake; nothing reads it.
    bool debugLogEvent = false;
    // Sent when the app loses focus; empty: nothing is sent.
    std::string eventLogOnAppLoseFocus = "in_background";

    static AppsFlyerWrapper* Instance();
    static bool Initialized();
    // Whether each ad revenue is also sent as an ordinary event (on by default).
    static bool logAdRevenueAsEvent();
    static void SetLogAdRevenueAsEvent(bool on);
    // Raised by the request-response handler with its sender and arguments.
    static Event<const void*, const AttributionRequestEventArgs&>& OnRequestResponse();

    void Initialize();

    // Dropped until the SDK was started. The numbers go as their shortest text ("0.1", "42").
    static void LogEvent(std::string_view name, std::string_view paramName, int value);
    static void LogEvent(std::string_view name, std::string_view paramName, double value);
    static void LogEvent(std::string_view name, std::string_view paramName, std::string_view value);
    static void LogEvent(std::string_view name, const AttributionValues& values);
    // One entry with an empty key and an empty value.
    static void LogEvent(std::string_view name);

    // Revenue of one ad impression in `currencyCode`; the event is "show_ad" when `eventName` is
    // empty. Any thread.
    static void TrackRevenueMAX(double value, std::string_view currencyCode,
                                std::string_view eventName,
                                const AttributionValues& additionalData = {});
    // The same for revenue given in millionths of the currency.
    static void TrackRevenueAdmob(double value, std::string_view currencyCode,
                                  std::string_view eventName,
                                  const AttributionValues& additionalData = {});

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    // The SDK's answer to a request; this game does not subscribe it.
    void AppsFlyerOnRequestResponse(const void* sender, const AttributionRequestEventArgs& e);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace Kestrelway::AppsFlyerWrapperNS

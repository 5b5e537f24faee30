/*
 * Connects the game to the attribution SDK. Awake claims the single instance and copies the
 * deployment settings, Start normally calls Initialize, and that sets the boot's initialized flag,
 * which every LogEvent overload ends up checking. Revenue takes another path: both public revenue
 * methods feed TrackRevenue, which reports to the ad-revenue module on the calling thread and
 * leaves the optional event and the log line to the main thread. A poster guarded by a mutex
 * carries that second half over from other threads.
 */
#include "services/attribution/AppsFlyerWrapper.h"

#include <charconv>
#include <mutex>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "services/DeploymentSettings.h"
#include "services/analytics/EventNameRules.h"
#include "services/attribution/UninstallMeasurement.h"
#include "utils/BootInstance.h"

namespace Kestrelway::AppsFlyerWrapperNS {

namespace {

constexpr const char* kDefaultRevenueEvent = "show_ad";

// The main thread's poster for revenue raised on an SDK thread, set by each boot's wrapper state.
// A poster whose boot has ended drops what it is given, so one left from an earlier boot is
// harmless.
struct RevenuePoster {
    // Guards the poster, which a new boot replaces while an SDK thread may be posting through it.
    std::mutex lock;
    MainThread::Poster poster;
};

// Kept for the whole process rather than inside WrapperState, so an SDK thread can post without
// touching the boot's state.
RevenuePoster& Published() {
    static RevenuePoster published;
    return published;
}

struct WrapperState {
    bool initialized = false;
    bool logAdRevenueAsEvent = true;
    Event<const void*, const AttributionRequestEventArgs&> onRequestResponse;

    // Publishing is part of building the boot's state, so revenue from another thread finds this
    // boot's poster only from then on.
    WrapperState() {
        RevenuePoster& published = Published();
        std::lock_guard<std::mutex> guard(published.lock);
        published.poster = MainThread::poster();
    }
};

WrapperState* State() {
    return BootService<WrapperState>::Get();
}

// Each broken rule is logged as an exception object but not thrown, so the caller still sends the
// event. Release builds skip the check.
void CheckEventName(std::string_view name, std::string_view paramName) {
    if (!Application::isDevelopmentBuild()) return;
    for (const std::invalid_argument& problem : EventNameRules::Problems(name, paramName))
        Debug::LogException(problem);
}

// The "0.0000000" pattern: exactly seven decimals, the C locale's point whatever the process's.
std::string RevenueText(double value) {
    char text[64];
    // Fixed format keeps small amounts out of exponent notation: 0.0123 becomes "0.0123000", and
    // 1e-9 rounds to "0.0000000".
    const auto result =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 7);
    if (result.ec != std::errc()) return "0.0000000";  // only past 1e55 or so
    return std::string(text, result.ptr);
}

struct RevenueSource {
    const char* contentType;
    const char* network;
    AttributionAdRevenue::MediationNetwork mediation;
};

// Shared by both networks. For 0.0123 in "USD" with an empty event name, the module gets 0.0123 at
// once; then, with events switched on, the main thread logs "show_ad" with af_currency "USD" and
// revenue "0.0123000".
void TrackRevenue(double value, std::string_view currencyCode, std::string_view eventName,
                  const AttributionValues& additionalData, const RevenueSource& source) {
    const std::string text = RevenueText(value);
    AttributionValues parameters{{"af_quantity", "1"}, {"af_content_type", source.contentType}};
    for (const auto& [key, entry] : additionalData)
        parameters.Set(key, entry);
    // Takes the number itself; the seven-decimal text is only for the event and the console line.
    // It must stay ahead of the lambda below, which moves the parameters away.
    AttributionAdRevenue::LogAdRevenue(source.network, source.mediation, value, currencyCode,
                                       parameters);
    // The event and the console line are the main thread's.
    auto rest = [text, parameters = std::move(parameters), currency = std::string(currencyCode),
                 name =
                     std::string(eventName.empty() ? kDefaultRevenueEvent : eventName)]() mutable {
        // This may run after the caller has returned, so the lambda owns its strings: the views
        // passed in could point at freed text by then. The switch is read here, on the main
        // thread, not when the revenue was raised.
        if (AppsFlyerWrapper::logAdRevenueAsEvent()) {
            // Added only now, so these two entries belong to the event and are not in what the
            // ad-revenue module received.
            parameters.Set("af_currency", currency);
            parameters.Set(AppsFlyerWrapper::REVENUE_PARAM_NAME, text);
            AppsFlyerWrapper::LogEvent(name, parameters);
        }
        Debug::Log("AppsFlyerWrapper: ad revenue " + text + " " + currency);
    };
    // On the main thread the rest runs in place, so the event has been sent or dropped before the
    // call returns.
    if (MainThread::IsMainThread()) {
        rest();
        return;
    }
    RevenuePoster& published = Published();
    // Held until Post returns, so a new boot cannot swap the poster in the middle of the call.
    std::lock_guard<std::mutex> guard(published.lock);
    published.poster.Post(std::move(rest));
}

}  // namespace

AppsFlyerWrapper* AppsFlyerWrapper::Instance() {
    return BootInstance<AppsFlyerWrapper>::Get();
}

bool AppsFlyerWrapper::Initialized() {
    const WrapperState* state = BootService<WrapperState>::Current();
    return state != nullptr && state->initialized;
}

bool AppsFlyerWrapper::logAdRevenueAsEvent() {
    const WrapperState* state = State();
    // Without a state the answer is true, the same as the field's default.
    return state == nullptr || state->logAdRevenueAsEvent;
}

void AppsFlyerWrapper::SetLogAdRevenueAsEvent(bool on) {
    if (WrapperState* state = State()) state->logAdRevenueAsEvent = on;
}

Event<const void*, const AttributionRequestEventArgs&>& AppsFlyerWrapper::OnRequestResponse() {
    static Event<const void*, const AttributionRequestEventArgs&>
        none;  // only while no engine runs
    WrapperState* state = State();
    return state != nullptr ? state->onRequestResponse : none;
}

void AppsFlyerWrapper::Awake() {
    if (!BootInstance<AppsFlyerWrapper>::ClaimPersistent(this)) return;
    const DeploymentSettings& settings = DeploymentSettings::Current();
    // Overwrites whatever the fields held, so an override has to come after Awake and before
    // Initialize reads them.
    devKey = settings.devKey;
    appID = settings.appID;
    getConversionData = settings.getConversionData;
}

void AppsFlyerWrapper::Start() {
    if (initializeAutomatically) Initialize();
}

void AppsFlyerWrapper::OnDestroy() {
    BootInstance<AppsFlyerWrapper>::Clear(this);
}

void AppsFlyerWrapper::Initialize() {
    WrapperState* state = State();
    // The SDK starts once a run.
    if (state == nullptr || state->initialized) return;
    // A development build of the service takes events without a key; a release would lose them.
    if (devKey.empty()) Debug::Log(kNoKeyNote);
    const bool debug = Application::isDevelopmentBuild();
    // Each module gets its debug flag before it is started, so the setting already holds during
    // the start.
    AttributionSdk::SetIsDebug(debug);
    // The component offers itself as the conversion listener only when the settings ask for it;
    // with a null listener, the conversion handlers below are not registered here.
    AttributionSdk::InitSdk(devKey, appID, getConversionData ? this : nullptr);
    AttributionAdRevenue::SetIsDebug(debug);
    AttributionAdRevenue::Start();
    AttributionSdk::StartSdk();
    UninstallMeasurement::ListenToFCMEvent();
    // Set last, so an event logged during the calls above is still dropped, and events pass only
    // after both modules have been started.
    state->initialized = true;
}

void AppsFlyerWrapper::LogEvent(std::string_view name, std::string_view paramName, int value) {
    // The temporary string lives until the end of the full expression, so the view stays valid
    // throughout the inner call.
    LogEvent(name, paramName, std::string_view(std::to_string(value)));
}

void AppsFlyerWrapper::LogEvent(std::string_view name, std::string_view paramName, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    // to_chars writes no terminator, so the length comes from the end pointer. The shortest form
    // of a double needs at most 24 characters, which fits the 32.
    LogEvent(name, paramName, std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

void AppsFlyerWrapper::LogEvent(std::string_view name, std::string_view paramName,
                                std::string_view value) {
    if (!Initialized()) return;
    // Only the event's name is checked: the parameter's name goes as it is.
    CheckEventName(name, "");
    AttributionSdk::SendEvent(name, {{std::string(paramName), std::string(value)}});
}

void AppsFlyerWrapper::LogEvent(std::string_view name, const AttributionValues& values) {
    if (!Initialized()) return;
    CheckEventName(name, "");
    AttributionSdk::SendEvent(name, values);
}

void AppsFlyerWrapper::LogEvent(std::string_view name) {
    LogEvent(name, "", std::string_view());
}

void AppsFlyerWrapper::TrackRevenueMAX(double value, std::string_view currencyCode,
                                       std::string_view eventName,
                                       const AttributionValues& additionalData) {
    TrackRevenue(value, currencyCode, eventName, additionalData,
                 {"max_revenue", "max", AttributionAdRevenue::MediationNetwork::ApplovinMax});
}

void AppsFlyerWrapper::TrackRevenueAdmob(double value, std::string_view currencyCode,
                                         std::string_view eventName,
                                         const AttributionValues& additionalData) {
    // Scales millionths to whole units before the shared path: 12300 becomes 0.0123.
    TrackRevenue(value / 1e6, currencyCode, eventName, additionalData,
                 {"admob_revenue", "admob", AttributionAdRevenue::MediationNetwork::GoogleAdMob});
}

void AppsFlyerWrapper::onConversionDataSuccess(const std::string& conversionData) {
    AttributionSdk::AFLog("didReceiveConversionData", conversionData);
    (void)AttributionSdk::CallbackStringToDictionary(conversionData);
}

void AppsFlyerWrapper::onConversionDataFail(const std::string& error) {
    AttributionSdk::AFLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerWrapper::onAppOpenAttribution(const std::string& attributionData) {
    AttributionSdk::AFLog("onAppOpenAttribution", attributionData);
    (void)AttributionSdk::CallbackStringToDictionary(attributionData);
}

void AppsFlyerWrapper::onAppOpenAttributionFailure(const std::string& error) {
    AttributionSdk::AFLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerWrapper::AppsFlyerOnRequestResponse(const void* sender,
                                                  const AttributionRequestEventArgs& e) {
    // The leading space lets the text follow the handler's name directly, as in
    // "AppsFlyerOnRequestResponse status code 200".
    const std::string text = " status code " + std::to_string(e.statusCode);
    AttributionSdk::AFLog("AppsFlyerOnRequestResponse", text);
    Debug::Log("AppsFlyerOnRequestResponse" + text);
    OnRequestResponse().Invoke(sender, e);
}

void AppsFlyerWrapper::OnApplicationFocus(bool focused) {
    // Gaining focus sends nothing. The event goes through LogEvent, so losing focus before the SDK
    // has started is not reported.
    if (!focused && !eventLogOnAppLoseFocus.empty()) LogEvent(eventLogOnAppLoseFocus);
}

}  // namespace Kestrelway::AppsFlyerWrapperNS

#pragma once
// Offline stand-in for the install-attribution SDK and its ad-revenue module. Every call is
// appended to attribution.jsonl in the persistent data folder, one JSON object a line:
//   {"sdk":"attribution","call":"sendEvent","name":"in_background","values":{"":""}}
// The account key and the uninstall token are secrets of the installation: the record holds their
// fingerprints (SdkRecord::Fingerprint), never the values.
//
// After start, when a conversion-data listener was given at initialisation, the SDK answers the
// conversion data once, on an SDK thread, with the record of an organic install (what the service
// says of a fresh install); the listener hears it on the main thread. A listener that is an engine
// Object is held by handle and is not called once it is gone; any other must outlive the boot.
//
// Main thread only, except the ad-revenue module's LogAdRevenue, which any thread may call.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text keys to text values, in the order they were first set; setting a key again replaces its
// value in place.
class AttributionValues {
public:
    using Entry = std::pair<std::string, std::string>;

    AttributionValues() = default;
    AttributionValues(std::initializer_list<Entry> entries);

    void Set(std::string key, std::string value);
    // The value of `key`, or null.
    const std::string* Find(std::string_view key) const;

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    friend bool operator==(const AttributionValues&, const AttributionValues&) = default;

private:
    std::vector<Entry> entries_;
};

// What the SDK tells about the install; the texts are JSON objects.
class AttributionConversionListener {
public:
    virtual ~AttributionConversionListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// The service's answer to a request the SDK sent.
struct AttributionRequestEventArgs {
    int statusCode = 0;
    std::string errorDescription;
};

class AttributionSdk {
public:
    static void SetIsDebug(bool debug);
    // `listener` may be null: no conversion data is answered then.
    static void InitSdk(std::string_view devKey, std::string_view appId,
                        AttributionConversionListener* listener);
    static void StartSdk();
    static void SendEvent(std::string_view name, const AttributionValues& values);
    static void UpdateServerUninstallToken(std::string_view token);
    // The SDK's own log line.
    static void AFLog(std::string_view label, std::string_view text);
    // The members of a callback's JSON object, texts as they are and any other value as its JSON
    // text; empty when `callbackText` is no JSON object.
    static AttributionValues CallbackStringToDictionary(std::string_view callbackText);

    static constexpr const char* kFile = "attribution.jsonl";
    // Seconds between the start and the conversion data's answer.
    static constexpr double kConversionDelaySec = 0.05;
};

class AttributionAdRevenue {
public:
    enum class MediationNetwork { GoogleAdMob, ApplovinMax };

    static void SetIsDebug(bool debug);
    static void Start();
    // Safe from any thread.
    static void LogAdRevenue(std::string_view monetizationNetwork, MediationNetwork mediation,
                             double eventRevenue, std::string_view revenueCurrency,
                             const AttributionValues& additionalParameters);

    // The record's name of a mediation network: "google_admob", "applovin_max".
    static const char* Name(MediationNetwork mediation);
};

/*
 * Writes attribution calls as JSON lines and answers the conversion data at most once a boot. The
 * reporting calls build a line with Line and hand it to SdkRecord::Append. InitSdk leaves the
 * listener in per-boot state; StartSdk needs it there, and has an SDK thread wait and then post
 * DeliverConversionData to the main thread. AttributionValues carries the parameters of events and
 * ad revenue, and the members parsed from a callback text.
 */
#include "platform/sdk/AttributionSdk.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/BootService.h"
#include "platform/core/Json.h"
#include "platform/core/MainThread.h"
#include "platform/core/Object.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkThreads.h"

namespace {

// What the SDK was given this boot.
struct AttributionSdkState {
    // Read when the answer is delivered, not when it is scheduled, so an InitSdk during the delay
    // redirects the answer.
    AttributionConversionListener* listener = nullptr;
    // Set when the listener is an engine Object, so that a gone one is never called.
    Ref<const Object> listenerObject;
    // Set when the answer is scheduled, so a second StartSdk during the delay schedules nothing
    // more.
    bool conversionAnswered = false;
};

nlohmann::ordered_json Line(const char* call) {
    nlohmann::ordered_json line;
    line["sdk"] = "attribution";
    line["call"] = call;
    return line;
}

// Starts from object() because a default-made JSON value is null; empty parameters are thus
// written as {}.
nlohmann::ordered_json ValuesObject(const AttributionValues& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        object[key] = value;
    return object;
}

// What the service answers for an install that no campaign brought.
const char* const kOrganicInstall =
    R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})";

void DeliverConversionData() {
    AttributionSdkState* state = BootService<AttributionSdkState>::Current();
    if (state == nullptr || state->listener == nullptr) return;
    // A non-zero index means an engine Object was given; if its handle now reads null, the object
    // went away and `listener` dangles. Index 0 stands for a listener that is no Object, which is
    // called without this check.
    if (state->listenerObject.id().index != 0 && state->listenerObject.IsNull()) return;
    state->listener->onConversionDataSuccess(kOrganicInstall);
}

}  // namespace

// Goes through Set, so a repeated key keeps its first place and takes its last value: a=1, b=2,
// a=3 becomes a=3, b=2.
AttributionValues::AttributionValues(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries)
        Set(entry.first, entry.second);
}

void AttributionValues::Set(std::string key, std::string value) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return entry.first == key; });
    if (it != entries_.end()) {
        it->second = std::move(value);
        return;
    }
    // Appending may move the entries, so a pointer got from Find must not be kept across a Set.
    entries_.emplace_back(std::move(key), std::move(value));
}

const std::string* AttributionValues::Find(std::string_view key) const {
    for (const Entry& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void AttributionSdk::SetIsDebug(bool debug) {
    nlohmann::ordered_json line = Line("setIsDebug");
    line["debug"] = debug;
    SdkRecord::Append(kFile, line);
}

void AttributionSdk::InitSdk(std::string_view devKey, std::string_view appId,
                             AttributionConversionListener* listener) {
    nlohmann::ordered_json line = Line("initSDK");
    line["devKeySet"] = !devKey.empty();
    // Fingerprint returns eight digits for an empty text too, so the member is left out when there
    // is no key.
    if (!devKey.empty()) line["devKeyFingerprint"] = SdkRecord::Fingerprint(devKey);
    line["appID"] = std::string(appId);
    line["conversionDataListener"] = listener != nullptr;
    SdkRecord::Append(kFile, line);
    if (AttributionSdkState* state = BootService<AttributionSdkState>::Get()) {
        state->listener = listener;
        // The cast gives null for a null listener and for one that is no engine Object; only the
        // raw pointer then tells whether there is a listener.
        state->listenerObject = Ref<const Object>(dynamic_cast<const Object*>(listener));
    }
}

void AttributionSdk::StartSdk() {
    SdkRecord::Append(kFile, Line("startSDK"));
    AttributionSdkState* state = BootService<AttributionSdkState>::Get();
    // Without a listener this returns before the flag is set, so a later InitSdk with one and
    // another StartSdk still bring the answer.
    if (state == nullptr || state->listener == nullptr || state->conversionAnswered) return;
    state->conversionAnswered = true;
    // The poster is taken here, on the calling thread, because the inner lambda runs on an SDK
    // thread.
    SdkThreads::After(kConversionDelaySec,
                      [main = MainThread::poster()] { main.Post(&DeliverConversionData); });
}

void AttributionSdk::SendEvent(std::string_view name, const AttributionValues& values) {
    nlohmann::ordered_json line = Line("sendEvent");
    line["name"] = std::string(name);
    line["values"] = ValuesObject(values);
    SdkRecord::Append(kFile, line);
}

void AttributionSdk::UpdateServerUninstallToken(std::string_view token) {
    nlohmann::ordered_json line = Line("updateServerUninstallToken");
    line["tokenFingerprint"] = SdkRecord::Fingerprint(token);
    SdkRecord::Append(kFile, line);
}

void AttributionSdk::AFLog(std::string_view label, std::string_view text) {
    nlohmann::ordered_json line = Line("AFLog");
    line["label"] = std::string(label);
    line["text"] = std::string(text);
    SdkRecord::Append(kFile, line);
}

AttributionValues AttributionSdk::CallbackStringToDictionary(std::string_view callbackText) {
    AttributionValues values;
    nlohmann::json parsed;
    if (!Json::Parse(callbackText, parsed) || !parsed.is_object()) return values;
    // {"is_first_launch":true,"af_status":"Organic"} gives af_status=Organic, then
    // is_first_launch=true: nlohmann::json sorts its keys, so the order of the text is lost.
    for (const auto& [key, value] : parsed.items())
        values.Set(key, value.is_string() ? value.get<std::string>() : Json::Dump(value));
    return values;
}

void AttributionAdRevenue::SetIsDebug(bool debug) {
    nlohmann::ordered_json line = Line("adRevenue.setIsDebug");
    line["debug"] = debug;
    SdkRecord::Append(AttributionSdk::kFile, line);
}

void AttributionAdRevenue::Start() {
    SdkRecord::Append(AttributionSdk::kFile, Line("adRevenue.start"));
}

// Uses only its arguments and a local line, no per-boot state; the append takes its own lock,
// which is what lets other threads call this.
void AttributionAdRevenue::LogAdRevenue(std::string_view monetizationNetwork,
                                        MediationNetwork mediation, double eventRevenue,
                                        std::string_view revenueCurrency,
                                        const AttributionValues& additionalParameters) {
    nlohmann::ordered_json line = Line("adRevenue.logAdRevenue");
    line["network"] = std::string(monetizationNetwork);
    line["mediationNetwork"] = Name(mediation);
    line["revenue"] = eventRevenue;
    line["currency"] = std::string(revenueCurrency);
    line["values"] = ValuesObject(additionalParameters);
    SdkRecord::Append(AttributionSdk::kFile, line);
}

const char* AttributionAdRevenue::Name(MediationNetwork mediation) {
    switch (mediation) {
        case MediationNetwork::GoogleAdMob:
            return "google_admob";
        case MediationNetwork::ApplovinMax:
            return "applovin_max";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

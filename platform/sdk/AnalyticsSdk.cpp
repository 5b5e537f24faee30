/*
 * Turns analytics calls into JSON lines and hands each to SdkRecord::Append with the file it
 * belongs to. Events and user properties have a file each, while exceptions, log texts and custom
 * keys share the crash reports. The dependency check writes nothing: it answers through SdkThreads
 * as the settings say.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/sdk/AnalyticsSdkSettings.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkThreads.h"

double AnalyticsParameter::ShortestDouble(float v) {
    // Infinities and NaN have no such digits and pass through unchanged.
    if (!std::isfinite(v)) return static_cast<double>(v);
    char text[32];
    // One byte is kept back for the terminator strtod needs, as to_chars writes none.
    const auto result = std::to_chars(text, text + sizeof(text) - 1, v);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

void AnalyticsSdk::LogEvent(std::string_view name,
                            const std::vector<AnalyticsParameter>& parameters) {
    // Starts as an object so that an event without parameters records {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        // Stores the alternative held, so integers stay integers. A repeated name keeps its first
        // place and takes the last value.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    SdkRecord::Append(kEventsFile, line);
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    line["value"] = std::string(value);
    SdkRecord::Append(kUserPropertiesFile, line);
}

void AnalyticsSdk::RecordException(std::string_view message) {
    nlohmann::ordered_json line;
    // Tells this line from the "log" and "key" lines in the same file.
    line["kind"] = "exception";
    line["message"] = std::string(message);
    SdkRecord::Append(kCrashReportsFile, line);
}

void AnalyticsSdk::Log(std::string_view message) {
    nlohmann::ordered_json line;
    line["kind"] = "log";
    line["message"] = std::string(message);
    SdkRecord::Append(kCrashReportsFile, line);
}

void AnalyticsSdk::SetCustomKey(std::string_view key, std::string_view value) {
    nlohmann::ordered_json line;
    line["kind"] = "key";
    line["key"] = std::string(key);
    line["value"] = std::string(value);
    SdkRecord::Append(kCrashReportsFile, line);
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(std::string status)> onStatus) {
    const AnalyticsSdkSettings& settings = AnalyticsSdkSettings::Current();
    // onStatus is dropped uncalled, so a caller must not depend on an answer.
    if (settings.readyNeverAnswers) return;
    SdkThreads::After(
        settings.readyDelaySec,
        [status = settings.dependencyStatus, onStatus = std::move(onStatus)] { onStatus(status); });
}

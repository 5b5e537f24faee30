#pragma once
// Offline stand-in for the analytics SDK family: what a release build would send to the analytics
// service is appended, one JSON object a line, to files in the persistent data folder:
//   analytics.jsonl        {"event": NAME, "params": {NAME: VALUE, ...}}   (parameters in the order
//   given) user_properties.jsonl  {"name": NAME, "value": VALUE} crash_reports.jsonl    {"kind":
//   "exception"|"log"|"key", ...}
// Integers are written as JSON integers, reals as numbers, texts as strings. A file that cannot be
// written is reported once with an error and the call is otherwise dropped, as a network SDK would
// drop what it cannot send.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    // A float travels as the double nearest its shortest text, so 0.1f reads 0.1 in the log.
    AnalyticsParameter(std::string n, float v) : name(std::move(n)), value(ShortestDouble(v)) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}

    static double ShortestDouble(float v);
};

class AnalyticsSdk {
public:
    // Checks (and would fix) the platform services the SDK needs. `onStatus` runs on an SDK thread
    // after the configured delay (AnalyticsSdkSettings) with "Available" or the failing status, or
    // never when the settings say so. Main thread only.
    static void CheckAndFixDependenciesAsync(std::function<void(std::string status)> onStatus);
    static constexpr const char* kAvailable = "Available";

    static void LogEvent(std::string_view name,
                         const std::vector<AnalyticsParameter>& parameters = {});
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void RecordException(std::string_view message);
    static void Log(std::string_view message);
    static void SetCustomKey(std::string_view key, std::string_view value);

    // The SDK's standard screen-view event and its two parameters.
    static constexpr const char* kScreenViewEvent = "screen_view";
    static constexpr const char* kScreenNameParameter = "screen_name";
    static constexpr const char* kScreenClassParameter = "screen_class";

    static constexpr const char* kEventsFile = "analytics.jsonl";
    static constexpr const char* kUserPropertiesFile = "user_properties.jsonl";
    static constexpr const char* kCrashReportsFile = "crash_reports.jsonl";
};

#include "platform/sdk/AnalyticsSdk.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"

namespace {

void Append(const char* file, const nlohmann::ordered_json& line) {
    const std::filesystem::path path =
        std::filesystem::path(Application::persistentDataPath()) / file;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << Json::Dump(line) << '\n';
    if (!out) {
        // Once per file and run: a full disk would otherwise log on every event.
        static std::set<std::string> reported;
        if (reported.insert(path.string()).second) {
            Debug::LogError("Analytics: could not write " + path.string());
        }
    }
}

}  // namespace

double AnalyticsParameter::ShortestDouble(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text) - 1, v);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

void AnalyticsSdk::LogEvent(std::string_view name,
                            const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    nlohmann::ordered_json line;
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    Append(kEventsFile, line);
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    line["value"] = std::string(value);
    Append(kUserPropertiesFile, line);
}

void AnalyticsSdk::RecordException(std::string_view message) {
    nlohmann::ordered_json line;
    line["kind"] = "exception";
    line["message"] = std::string(message);
    Append(kCrashReportsFile, line);
}

void AnalyticsSdk::Log(std::string_view message) {
    nlohmann::ordered_json line;
    line["kind"] = "log";
    line["message"] = std::string(message);
    Append(kCrashReportsFile, line);
}

void AnalyticsSdk::SetCustomKey(std::string_view key, std::string_view value) {
    nlohmann::ordered_json line;
    line["kind"] = "key";
    line["key"] = std::string(key);
    line["value"] = std::string(value);
    Append(kCrashReportsFile, line);
}

#include "platform/sdk/AnalyticsSdkSettings.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/TextFile.h"
#include "platform/sdk/internal/SdkSettingsFile.h"

namespace {

// 1 MiB, the limit handed to TextFile::Read.
constexpr size_t kMaxFileBytes = 1 << 20;
// A delay longer than this is a typo, not a slow network; "never_answers" says never.
constexpr double kMaxDelaySec = 600.0;

void Complain(const std::string& file, const std::string& what) {
    Debug::LogError("Remote configuration stand-in: " + file + ": " + what);
}

// Looks up one member by name. Absent is normal and silent; present but wrong is logged, and in
// both cases `out` keeps its value. Since members are asked for by name, unknown ones in a section
// go unmentioned.
void ReadDelay(const nlohmann::json& object, const char* name, const std::string& where,
               const std::string& file, double& out) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    // is_number guards the get<double> calls after it, which would throw on a text. The bounds 0
    // and 600 are themselves allowed.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > kMaxDelaySec) {
        Complain(file,
                 where + "." + name + " must be seconds from 0 to 600, not " + Json::Describe(*it));
        return;
    }
    out = it->get<double>();
}

void ReadBool(const nlohmann::json& object, const char* name, const std::string& where,
              const std::string& file, bool& out) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    // 0, 1 and "true" are not taken for booleans.
    if (!it->is_boolean()) {
        Complain(file, where + "." + name + " must be true or false, not " + Json::Describe(*it));
        return;
    }
    out = it->get<bool>();
}

void ReadText(const nlohmann::json& object, const char* name, const std::string& where,
              const std::string& file, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    // No conversion is made: a number where a text belongs is refused. An empty text is accepted.
    if (!it->is_string()) {
        Complain(file, where + "." + name + " must be a text, not " + Json::Describe(*it));
        return;
    }
    out = it->get<std::string>();
}

// The section `name` of the root, or null (with a line) when it is there but no object.
const nlohmann::json* Section(const nlohmann::json& root, const char* name,
                              const std::string& file) {
    const auto it = root.find(name);
    if (it == root.end()) return nullptr;
    if (!it->is_object()) {
        Complain(file, std::string(name) + " must be an object, not " + Json::Describe(*it));
        return nullptr;
    }
    // Points into `root`, so it is good only while that tree lives and is not changed.
    return &*it;
}

// The members of the root's object `name` as written in `text` (empty when they cannot be had).
std::vector<Json::Member> WrittenMembers(std::string_view text, const char* name) {
    // Splits the text twice, first the root and then the member called `name`. A member whose key
    // could not be read, or whose value does not split as an object, is passed over.
    std::vector<Json::Member> root;
    if (!Json::SplitObject(text, root)) return {};
    for (const Json::Member& m : root) {
        if (!m.keyRead || m.key != name) continue;
        std::vector<Json::Member> inner;
        if (Json::SplitObject(m.valueText, inner)) return inner;
    }
    return {};
}

// Returns usable settings in every case. A missing file is logged only when `required`; an
// unreadable or malformed one is logged regardless, and the defaults come back with their source
// untouched.
AnalyticsSdkSettings Load(const std::string& file, bool required) {
    AnalyticsSdkSettings s;
    const TextFileRead read = TextFile::Read(file, kMaxFileBytes);
    if (!read.ok()) {
        if (required || read.status != TextFileRead::Status::Missing)
            Complain(file, "cannot be read (" + read.reason + "); nothing remote");
        return s;
    }
    nlohmann::json root;
    std::string error;
    // The error stays empty when the text is valid JSON of another type, such as a list, and the
    // message then says so.
    if (!Json::Parse(read.text, root, &error) || !root.is_object()) {
        Complain(file, (error.empty() ? "not a JSON object" : error) + "; nothing remote");
        return s;
    }
    s.source = file;
    if (const nlohmann::json* analytics = Section(root, "analytics", file)) {
        ReadDelay(*analytics, "ready_delay_sec", "analytics", file, s.readyDelaySec);
        ReadText(*analytics, "dependency_status", "analytics", file, s.dependencyStatus);
        ReadBool(*analytics, "never_answers", "analytics", file, s.readyNeverAnswers);
    }
    if (const nlohmann::json* fetch = Section(root, "fetch", file)) {
        ReadDelay(*fetch, "delay_sec", "fetch", file, s.fetchDelaySec);
        ReadBool(*fetch, "never_answers", "fetch", file, s.fetchNeverAnswers);
        ReadText(*fetch, "error_message", "fetch", file, s.fetchErrorMessage);
        if (const auto code = fetch->find("error_code"); code != fetch->end()) {
            // Tested as long long before narrowing to int. Unlike the ad settings' error_code, a
            // negative code is refused.
            if (code->is_number_integer() && code->get<long long>() >= 0 &&
                code->get<long long>() <= 1000000) {
                s.fetchErrorCode = code->get<int>();
            } else {
                Complain(file, "fetch.error_code must be a whole number from 0, not " +
                                   Json::Describe(*code));
            }
        }
    }
    if (const nlohmann::json* values = Section(root, "values", file)) {
        // A value that is no string is served as written, so an object keeps its members in the
        // file's order (a parsed object would come back sorted by name).
        const std::vector<Json::Member> written = WrittenMembers(read.text, "values");
        for (const auto& [key, value] : values->items()) {
            // A null gets no entry in the map, so it is not served as the text "null".
            if (value.is_null()) {
                Complain(file, "values." + key + " is null; left out");
                continue;
            }
            if (value.is_string()) {
                // Stored without its JSON quotes: "on" in the file is served as the two letters
                // on.
                s.values[key] = value.get<std::string>();
                continue;
            }
            // The fallback for a key not found among the written members. For {"b":1,"a":2} this
            // gives "a" before "b"; the loop below then replaces it with the text as written, "b"
            // first.
            s.values[key] = Json::Dump(value);
            // Runs to the end without a break, so of a key written twice the last text stays.
            for (const Json::Member& m : written)
                if (m.keyRead && m.key == key) s.values[key] = std::string(m.valueText);
        }
    }
    return s;
}

}  // namespace

// The last argument begins the log text about the source; Load does the reading, with kDefaultFile
// as the file's usual name.
const AnalyticsSdkSettings& AnalyticsSdkSettings::Current() {
    return SdkSettingsFile<AnalyticsSdkSettings>::Current(Load, kDefaultFile,
                                                          "Remote configuration stand-in serves ");
}

// Sets the path for this settings type alone; the ad settings have their own UseFile.
void AnalyticsSdkSettings::UseFile(std::string path) {
    SdkSettingsFile<AnalyticsSdkSettings>::UseFile(std::move(path));
}

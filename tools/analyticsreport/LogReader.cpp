/*
 * Turns a list of paths into parsed log events in three steps. FindLogs resolves the paths to
 * distinct files, OpenLog opens one of them, and ReadLog parses it line by line and passes each
 * event to a callback. Trouble with one path, file or line becomes a warning, and the work goes on
 * with the next.
 */
#include "tools/analyticsreport/LogReader.h"

#include <algorithm>
#include <set>

#include "platform/sdk/AnalyticsSdk.h"

namespace analyticsreport {

namespace fs = std::filesystem;

std::vector<fs::path> FindLogs(const std::vector<std::string>& paths, std::ostream& warnings) {
    std::vector<fs::path> logs;
    std::set<fs::path> seen;
    const auto keep = [&](const fs::path& file) {
        std::error_code ec;
        // Files are compared by canonical path, so a folder and a file inside it, or two spellings
        // of one path, give a single entry. The list keeps the path as first spelled; if it cannot
        // be resolved, that spelling is the key.
        fs::path key = fs::weakly_canonical(file, ec);
        if (ec) key = file;
        if (seen.insert(key).second) logs.push_back(file);
    };
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> found;
            fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied,
                                                ec);
            for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->path().filename() == AnalyticsSdk::kEventsFile && !it->is_directory(ec))
                    found.push_back(it->path());
            }
            if (found.empty())
                warnings << "analytics-report: warning: " << path << ": no "
                         << AnalyticsSdk::kEventsFile << " in this folder\n";
            // Directory iteration has no fixed order; sorting keeps the order of files and
            // warnings the same from run to run.
            std::sort(found.begin(), found.end());
            for (const fs::path& file : found)
                keep(file);
        } else if (fs::exists(path, ec)) {
            keep(path);
        } else {
            warnings << "analytics-report: warning: " << path << ": no such file or folder\n";
        }
    }
    return logs;
}

std::optional<std::ifstream> OpenLog(const fs::path& file, std::ostream& warnings) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        warnings << "analytics-report: warning: " << file.string() << ": cannot be read\n";
        return std::nullopt;
    }
    return in;
}

void ReadLog(std::istream& in, const fs::path& file,
             const std::function<void(const LogEvent&)>& onEvent, int& damagedLines,
             std::ostream& warnings) {
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions off, bad JSON gives a discarded value, which is_object() rejects just as
        // it does an array or a bare number.
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        if (!value.is_object() || !value.contains("event") || !value["event"].is_string()) {
            ++damagedLines;
            warnings << "analytics-report: warning: " << file.string() << ":" << lineNumber
                     << ": damaged line skipped\n";
            continue;
        }
        // Params start as an empty object, so the callback can look up keys without checking the
        // type first.
        LogEvent event{value["event"].get<std::string>(), nlohmann::json::object()};
        if (value.contains("params") && value["params"].is_object())
            event.params = std::move(value["params"]);
        onEvent(event);
    }
}

}  // namespace analyticsreport

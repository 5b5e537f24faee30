#pragma once
// Finding and reading the game's analytics logs (analytics.jsonl in a data folder, one
// {"event": NAME, "params": {...}} object a line) for the report.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace analyticsreport {

// Every log the paths name: a file as it is, a folder searched recursively for files named
// analytics.jsonl. Each file comes once, however many paths reach it. A path that names nothing,
// or a folder without a log, is reported on `warnings`.
std::vector<std::filesystem::path> FindLogs(const std::vector<std::string>& paths,
                                            std::ostream& warnings);

struct LogEvent {
    std::string name;
    nlohmann::json params;  // an object; empty when the line had none
};

// The log opened for reading, or nothing, with a warning, when it cannot be.
std::optional<std::ifstream> OpenLog(const std::filesystem::path& file, std::ostream& warnings);

// Hands every event of the log `in` (read from `file`) to `onEvent`, in order. A damaged line (no
// JSON object with a text "event") is skipped with one warning naming the file and the line, and
// counted in `damagedLines`; blank lines are passed over.
void ReadLog(std::istream& in, const std::filesystem::path& file,
             const std::function<void(const LogEvent&)>& onEvent, int& damagedLines,
             std::ostream& warnings);

}  // namespace analyticsreport

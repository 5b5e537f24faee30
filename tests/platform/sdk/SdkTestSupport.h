#pragma once
// For tests of the outside-service stand-ins: their records, and stepping the engine while their
// SDK threads answer after delays of the app's clock.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/EngineHarness.h"

// Every line of a record file of the data folder, parsed with its members in their order.
inline std::vector<nlohmann::ordered_json> RecordLines(const std::string& dataDir,
                                                       const char* file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(std::filesystem::path(dataDir) / file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
    return lines;
}

// The lines of `file` whose "call" is `call`.
inline std::vector<nlohmann::ordered_json> RecordCalls(const std::string& dataDir, const char* file,
                                                       const std::string& call) {
    std::vector<nlohmann::ordered_json> found;
    for (nlohmann::ordered_json& line : RecordLines(dataDir, file))
        if (line.value("call", "") == call) found.push_back(std::move(line));
    return found;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Steps frames of 1/60 s until `done` answers true or `seconds` of the app's clock (which the
// stand-ins answer on) have passed; whether it did.
inline bool StepUntil(EngineHarness& h, const std::function<bool()>& done, double seconds = 5.0) {
    return h.RunUntil(done, static_cast<int>(std::ceil(seconds * 60.0)));
}

// Steps frames for `seconds` of the app's clock: long enough for any answer the stand-ins would
// give.
inline void StepFor(EngineHarness& h, double seconds) {
    StepUntil(
        h, [] { return false; }, seconds);
}

#pragma once
// For tests of the outside-service stand-ins: their records, and stepping the engine while their
// SDK threads answer after delays of real time.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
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

// Steps frames until `done` answers true or `seconds` of real time have passed; whether it did.
inline bool StepUntil(EngineHarness& h, const std::function<bool()>& done, double seconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps frames for `seconds` of real time: long enough for any answer the stand-ins would give.
inline void StepFor(EngineHarness& h, double seconds) {
    StepUntil(
        h, [] { return false; }, seconds);
}

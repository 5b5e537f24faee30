#pragma once
// What the stand-ins would have sent: one JSON object a line, appended to a file of the persistent
// data folder. A file that cannot be written is reported once a run with an error and the line is
// otherwise dropped, as a network SDK drops what it cannot send. Safe from any thread.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class SdkRecord {
public:
    static void Append(const char* file, const nlohmann::ordered_json& line);

    // A short stable fingerprint of a token or key for records and log lines, so that two
    // records can be told to carry the same value without the value itself being written.
    static std::string Fingerprint(std::string_view secret);
};

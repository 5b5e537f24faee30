#pragma once
// How the analytics SDK family's stand-in behaves (its readiness answer, the remote-configuration
// fetch) and what the remote-configuration service serves, so that late, failing and missing
// answers can all be tried. Read once a boot, on first use, from the file named with UseFile
// (`--remote-config FILE`), else remote_config.json in the data folder when there is one, else
// nothing remote: every answer comes at once and the service holds no values.
//
//   {
//     "values": {"level_before_inter_sec": 3, "obstacle_model_set": 2,
//                "ads_placement_config_2": {...}},
//     "fetch": {"delay_sec": 0.5, "error_code": 1, "error_message": "...",
//               "never_answers": false},
//     "analytics": {"ready_delay_sec": 0.2, "dependency_status": "Available",
//                   "never_answers": false}
//   }
//
// Every member is optional. A value is served as the text the real service would deliver: a string
// as it is, a number or a boolean as its JSON text, an object or an array as its JSON text. A
// damaged file or member is logged (naming the file and the member) and left out, so the rest
// still holds.
#include <map>
#include <string>

struct AnalyticsSdkSettings {
    double readyDelaySec = 0.0;
    // Anything but "Available" makes the dependency check fail with that status.
    std::string dependencyStatus = "Available";
    bool readyNeverAnswers = false;

    double fetchDelaySec = 0.0;
    bool fetchNeverAnswers = false;
    int fetchErrorCode = 0;  // 0: the fetch succeeds
    std::string fetchErrorMessage;

    std::map<std::string, std::string> values;
    // The file these came from; empty when nothing remote.
    std::string source;

    // This boot's settings, read on first use.
    static const AnalyticsSdkSettings& Current();
    // The file to read instead of the data folder's remote_config.json; call before first use.
    static void UseFile(std::string path);

    static constexpr const char* kDefaultFile = "remote_config.json";
};

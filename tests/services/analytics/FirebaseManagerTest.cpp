#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/backends/headless/EngineHarness.h"
#include "tests/helpers/AnalyticsReady.h"
#include "services/analytics/FirebaseManager.h"

namespace {

std::vector<std::string> Lines(const std::string& dir, const char* file) {
    std::ifstream in(std::filesystem::path(dir) / file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FirebaseManagerTest, EventsAreAppendedAsJsonLinesWithTypedParametersInOrder) {
    EngineHarness h;
    MakeAnalyticsReady();
    FirebaseManager::LogEvent("Home_Show", "stage_id", 41);
    FirebaseManager::LogEvent("Home_View", "screen_view_time", 0.1f);
    FirebaseManager::LogEvent(
        "Gameplay_Lose_Stage_12",
        {Parameter("play_time_sec", 3.5f), Parameter("unit_score", 0.0f),
         Parameter("progress", 0.25f), Parameter("status", "boss"), Parameter("bonus_unit", 0)});
    FirebaseManager::LogEvent("Ads_load_fail");
    FirebaseManager::SetUserProperties("VersionCode", "1.0.1");
    EXPECT_EQ(
        Lines(h.dataDir(), "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"event":"Home_Show","params":{"stage_id":41}})",
            R"({"event":"Home_View","params":{"screen_view_time":0.1}})",
            R"({"event":"Gameplay_Lose_Stage_12","params":{"play_time_sec":3.5,"unit_score":0.0,"progress":0.25,"status":"boss","bonus_unit":0}})",
            R"({"event":"Ads_load_fail","params":{}})",
        }));
    EXPECT_EQ(Lines(h.dataDir(), "user_properties.jsonl"),
              (std::vector<std::string>{R"({"name":"VersionCode","value":"1.0.1"})"}));
}

}  // namespace

/*
 * Checks that the ad counters continue from their saved values and that reaching a milestone sends
 * one extra event. The counters are placed in PlayerPrefs, the shared TrackingManager is told
 * about closed and completed ads, and both the saved numbers and analytics.jsonl are compared.
 */
#include "services/analytics/TrackingManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/PlayerPrefs.h"
#include "tests/helpers/AnalyticsReady.h"

namespace {

std::vector<std::string> Events(const std::string& dir) {
    std::ifstream in(std::filesystem::path(dir) / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TrackingManagerTest, CountersPersistAndTheirMilestonesFireOnce) {
    EngineHarness h;
    MakeAnalyticsReady();
    // Four interstitials and two rewarded ads were counted in an earlier run.
    PlayerPrefs::SetInt("inter_shown", 4);
    // Both starting values lie one below a milestone, so the first call on each counter reaches
    // it: 5 for interstitials and 3 for rewarded ads.
    PlayerPrefs::SetInt("reward_shown", 2);
    TrackingManager* tracking = TrackingManager::Instance();
    EXPECT_EQ(TrackingManager::Instance(), tracking);
    tracking->TrackNumberOfInterClosedAndLogToFirebase();
    tracking->TrackNumberOfInterClosedAndLogToFirebase();
    tracking->TrackNumberOfRewardShownAndLogToFirebase();
    // Two closed interstitials take 4 to 6, and one rewarded ad takes 2 to 3; the new totals must
    // be saved, not just sent.
    EXPECT_EQ(PlayerPrefs::GetInt("inter_shown"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("reward_shown"), 3);
    // The count comes first and its milestone right after it. The sixth interstitial sends its
    // count alone, so the milestone belongs to exactly 5 and not to everything from 5 upwards.
    EXPECT_EQ(Events(h.dataDir()), (std::vector<std::string>{
                                       R"({"event":"InterClose","params":{"count":5}})",
                                       R"({"event":"Camp_InterClose_5","params":{}})",
                                       R"({"event":"InterClose","params":{"count":6}})",
                                       R"({"event":"RewardedComplete","params":{"count":3}})",
                                       R"({"event":"Camp_RewardedComplete_3","params":{}})",
                                   }));
}

}  // namespace

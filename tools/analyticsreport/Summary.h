#pragma once
// The figures a producer reads off the game's analytics logs: per stage, per ad placement, and the
// counts of everything else. Each data file read is one player.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace analyticsreport {

struct StageSummary {
    int stage = 0;
    int attempts = 0;  // runs started (the main menu's tap to play)
    int wins = 0;
    int losses = 0;
    // Players (data files) with an attempt or a finished run at the stage, and those of them
    // whose first attempt there won: a win the game logged with first_win_rate 1, its own saved
    // attempt counter saying no earlier attempt at the stage came before it.
    int players = 0;
    int firstTryWinners = 0;
    std::optional<double> medianPlayTime;    // seconds, of the finished runs (wins and losses)
    std::optional<double> medianUnitsAtEnd;  // the crowd that reached the end segment, of the wins
    std::map<std::string, int> lossesByStatus;

    std::optional<double> FirstTryWinRate() const;
};

struct PlacementSummary {
    int placement = 0;
    std::string name;  // empty for a number the game does not know
    int impressions = 0;
    int errors = 0;
};

struct Summary {
    std::vector<StageSummary> stages;          // by stage number
    std::vector<std::string> lossStatuses;     // the game's level types, then any other seen
    std::vector<PlacementSummary> placements;  // by placement number, those with an event
    int adLoadFailures = 0;
    int interstitialCloses = 0;                 // InterClose events
    int rewardedCompletes = 0;                  // RewardedComplete events
    std::map<std::string, int> campaignEvents;  // the advert counters' milestones (Camp_...)
    std::map<std::string, int> otherEvents;
    int filesRead = 0;
    int damagedLines = 0;

    int OtherEventCount() const;
};

class SummaryBuilder {
public:
    // The events added from now on are another player's.
    void BeginFile();
    void Add(const std::string& event, const nlohmann::json& params);
    void CountDamagedLines(int lines) { damagedLines_ += lines; }
    Summary Finish() const;

private:
    struct StageTally {
        int attempts = 0;
        int wins = 0;
        int losses = 0;
        std::set<int> players;
        std::set<int> firstTryWinners;
        std::vector<double> playTimes;
        std::vector<double> unitsAtEnd;
        std::map<std::string, int> lossesByStatus;
    };
    StageTally& Stage(int stage);
    void Win(int stage, const nlohmann::json& params);
    void Loss(int stage, const nlohmann::json& params);

    int file_ = -1;
    int damagedLines_ = 0;
    std::map<int, StageTally> stages_;
    std::map<int, PlacementSummary> placements_;
    Summary totals_;  // the plain counters
};

}  // namespace analyticsreport

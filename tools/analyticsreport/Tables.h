#pragma once
// The report's tables and lines as text cells, the same for the terminal and the page.
#include <string>
#include <vector>

#include "tools/analyticsreport/Summary.h"

namespace analyticsreport {

// What the stage table's columns mean, for --help and the page: a column a line, a line that
// goes on indented.
inline constexpr const char* kStageColumns =
    "attempts: runs started\n"
    "first-try: players (data files) whose first attempt at the stage won, of the players with an\n"
    "  attempt there; a first try is a win the game logged with first_win_rate 1, its own saved\n"
    "  attempt counter saying no attempt at the stage came before\n"
    "median-time-s: play time of the finished runs, wins and losses\n"
    "median-units-at-end: the crowd that reached the stair or the boss (unit_score), of the wins\n"
    "lost-STATUS: losses by the level's type, the status the loss was logged with\n";

struct Table {
    std::vector<std::string> header;
    std::vector<bool> text;  // a column of words rather than figures
    std::vector<std::vector<std::string>> rows;
};

Table StageTable(const Summary& summary);
Table PlacementTable(const Summary& summary);

// "Ads_load_fail 1, InterClose 2, RewardedComplete 0"
std::string AdTotalsLine(const Summary& summary);
// "Advert milestones: Camp_InterClose_5 1", empty when there were none.
std::string MilestonesLine(const Summary& summary);
// "Other events: 9 (Home_Show 3, ...)"
std::string OtherEventsLine(const Summary& summary);
// "Files: 2 read, 1 damaged line skipped"
std::string FilesLine(const Summary& summary);

}  // namespace analyticsreport

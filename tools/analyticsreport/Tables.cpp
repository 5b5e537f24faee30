/*
 * Turns a Summary into text cells and one-line totals, so that the terminal and the page show the
 * same wording and rounding. StageTable and PlacementTable build a header, a flag per column and
 * the rows; these must agree in length and order, because a renderer pairs them by column index.
 * The small formatters above them decide how a figure looks, and a missing one becomes a dash.
 */
#include "tools/analyticsreport/Tables.h"

#include <cmath>
#include <cstdio>

#include "services/analytics/FirebaseEventNames.h"

namespace analyticsreport {

namespace {

// Stands for "no data", as opposed to a measured 0.
const char* const kNone = "-";

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

std::string Seconds(const std::optional<double>& value) {
    return value ? Fixed(*value, 1) : kNone;
}

// A count, or the half between two of an even median.
std::string Count(const std::optional<double>& value) {
    if (!value) return kNone;
    // Whole values lose their decimals: 12 prints as "12", while a median between 12 and 13 prints
    // as "12.5".
    return Fixed(*value, *value == std::floor(*value) ? 0 : 1);
}

std::string Percent(const std::optional<double>& share) {
    // The share is a fraction: 2 of 3 is 0.667 and prints as "67%".
    return share ? Fixed(*share * 100.0, 0) + "%" : kNone;
}

// The map is ordered, so the names come out sorted, as in "Camp_InterClose_10 1, Camp_InterClose_5
// 2".
std::string Counted(const std::map<std::string, int>& counts) {
    std::string out;
    for (const auto& [name, n] : counts) {
        if (!out.empty()) out += ", ";
        out += name + " " + std::to_string(n);
    }
    return out;
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Table StageTable(const Summary& summary) {
    Table table;
    table.header = {"stage",     "attempts", "wins",          "losses",
                    "first-try", "rate",     "median-time-s", "median-units-at-end"};
    for (const std::string& status : summary.lossStatuses)
        table.header.push_back("lost-" + status);
    // Set only after the status columns are added, so there is one flag per column. All columns
    // here hold figures.
    table.text.assign(table.header.size(), false);
    for (const StageSummary& stage : summary.stages) {
        // The cells follow the header's order; a new column needs its place in both. The first-try
        // cell shows the raw counts, such as "2/3", beside the rate.
        std::vector<std::string> row = {
            std::to_string(stage.stage),
            std::to_string(stage.attempts),
            std::to_string(stage.wins),
            std::to_string(stage.losses),
            std::to_string(stage.firstTryWinners) + "/" + std::to_string(stage.players),
            Percent(stage.FirstTryWinRate()),
            Seconds(stage.medianPlayTime),
            Count(stage.medianUnitsAtEnd)};
        // Walks the same list as the header did, so each count lands under its status; a stage
        // without that kind of loss shows 0.
        for (const std::string& status : summary.lossStatuses) {
            const auto it = stage.lossesByStatus.find(status);
            row.push_back(std::to_string(it == stage.lossesByStatus.end() ? 0 : it->second));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

Table PlacementTable(const Summary& summary) {
    Table table;
    table.header = {"placement", "name", "impressions", "errors"};
    // Only the name is text; the placement number counts as a figure.
    table.text = {false, true, false, false};
    for (const PlacementSummary& p : summary.placements) {
        table.rows.push_back({std::to_string(p.placement), p.name.empty() ? kNone : p.name,
                              std::to_string(p.impressions), std::to_string(p.errors)});
    }
    return table;
}

std::string AdTotalsLine(const Summary& summary) {
    // Starting from a std::string makes each + join text.
    return std::string(FirebaseEventNames::Ads_load_fail) + " " +
           std::to_string(summary.adLoadFailures) + ", " + FirebaseEventNames::InterClose + " " +
           std::to_string(summary.interstitialCloses) + ", " +
           FirebaseEventNames::RewardedComplete + " " + std::to_string(summary.rewardedCompletes);
}

std::string MilestonesLine(const Summary& summary) {
    // The empty string tells the caller to leave the line out.
    if (summary.campaignEvents.empty()) return "";
    return "Advert milestones: " + Counted(summary.campaignEvents);
}

std::string OtherEventsLine(const Summary& summary) {
    std::string line = "Other events: " + std::to_string(summary.OtherEventCount());
    // The brackets appear only when there are names to list; otherwise the line ends at the count
    // of 0.
    if (!summary.otherEvents.empty()) line += " (" + Counted(summary.otherEvents) + ")";
    return line;
}

std::string FilesLine(const Summary& summary) {
    return "Files: " + std::to_string(summary.filesRead) + " read, " +
           Plural(summary.damagedLines, "damaged line", "damaged lines") + " skipped";
}

}  // namespace analyticsreport

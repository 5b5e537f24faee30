/*
 * Prints the report as plain text: the stage table, the ad table, then the total lines. WriteText
 * takes cells and lines ready-made from the table builders and puts a short sentence in place of a
 * table without rows. WriteTable only measures and pads.
 */
#include "tools/analyticsreport/TextReport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/analyticsreport/Tables.h"

namespace analyticsreport {

namespace {

// Figures right-aligned, words left-aligned, two spaces between columns.
void WriteTable(const Table& table, std::ostream& out) {
    // Widths start from the header, so no row may have more cells than it. They have to be final
    // before the first line is written.
    std::vector<size_t> widths;
    for (const std::string& cell : table.header)
        widths.push_back(cell.size());
    for (const auto& row : table.rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    const auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t i = 0; i < cells.size(); ++i) {
            // In a column 5 wide, the figure "3" gets four spaces before it; a word gets its
            // padding after.
            const std::string pad(widths[i] - cells[i].size(), ' ');
            if (i > 0) text += "  ";
            text += table.text[i] ? cells[i] + pad : pad + cells[i];
        }
        // Drops the padding after a last column of words. For a line of spaces only, the search
        // gives npos, plus 1 is 0, and the whole text goes.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << "\n";
    };
    line(table.header);
    for (const auto& row : table.rows)
        line(row);
}

}  // namespace

void WriteText(const Summary& summary, std::ostream& out) {
    out << "Stages\n";
    if (summary.stages.empty())
        out << "no stage events\n";
    else
        WriteTable(StageTable(summary), out);
    out << "\nAds\n";
    if (summary.placements.empty())
        out << "no impressions or errors\n";
    else
        WriteTable(PlacementTable(summary), out);
    out << "\n" << AdTotalsLine(summary) << "\n";
    // Milestones are optional, and an empty line text prints nothing.
    if (const std::string milestones = MilestonesLine(summary); !milestones.empty())
        out << milestones << "\n";
    out << "\n" << OtherEventsLine(summary) << "\n" << FilesLine(summary) << "\n";
}

}  // namespace analyticsreport

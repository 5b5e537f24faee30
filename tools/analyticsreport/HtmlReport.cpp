/*
 * Writes an analytics summary as one HTML page that carries its style, charts and tables in
 * itself. WriteHtml goes through the summary in page order, gathers the stages and placements into
 * Series for BarChart, and passes the shared tables through HtmlTable. The helpers keep no state
 * and return finished markup, with the text they are given already escaped, so their results are
 * joined as they are and must not be escaped again.
 */
#include "tools/analyticsreport/HtmlReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/analyticsreport/Tables.h"

namespace analyticsreport {

namespace {

// The class names text, chart and note are repeated in the helpers that write the markup, so a
// rename has to be made in both places.
const char* const kStyle =
    "body{font-family:system-ui,sans-serif;color:#222;max-width:60rem;margin:1.5rem auto;"
    "padding:0 1rem}\n"
    "h2{margin-top:2rem;border-bottom:1px solid #ddd}\n"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums}\n"
    "th,td{padding:.25rem .6rem;border-bottom:1px solid #eee;text-align:right}\n"
    "th{background:#f4f4f4}td.text,th.text{text-align:left}\n"
    ".chart{overflow-x:auto;margin:1rem 0}.note{color:#666;font-size:.9rem}\n"
    "svg text{font:11px system-ui,sans-serif;fill:#444}\n";

const char* const kWinColour = "#3a9a5b";
const char* const kLossColour = "#d0584b";
const char* const kTimeColour = "#4a78c2";
const char* const kAdColour = "#d99a2b";

// Works on one character at a time, so the ampersands it adds are not escaped in turn. Double
// quotes are covered but single ones are not, so an attribute holding the result must stand in
// double quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Rounds to one decimal and drops a final ".0": 2.46 becomes "2.5" and 3.0 becomes "3". It serves
// both coordinates and the figures readers see.
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// BarChart reads values by the index of the label, so a shorter list would be read past its end.
// The colour is a bare pointer and goes into the markup unescaped; the constants above suit both.
struct Series {
    std::string name;
    const char* colour;
    std::vector<std::optional<double>> values;  // one a label; none draws no bar
};

// The step of the value axis: 1, 2 or 5 times a power of ten, about four steps to the top.
double AxisStep(double top) {
    // For a top of 18 this is 4.5 with a magnitude of 1, so the step is 5. The top must be above
    // zero, as the logarithm has no finite value there; the caller sees to that.
    const double raw = top / 4.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * magnitude) return m * magnitude;
    // Reached when more than 5 magnitudes are needed: a top of 37 gives 9.25, and the step becomes
    // 10.
    return 10.0 * magnitude;
}

// Vertical bars, one group a label, one bar a series in the group. A short chart spreads its
// groups over the least width; a long one grows and scrolls.
std::string BarChart(const std::string& caption, const std::vector<std::string>& labels,
                     const std::vector<Series>& series, bool wholeValues) {
    const double left = 44.0;
    const double right = 12.0;
    const double top = 44.0;  // the caption and the legend
    const double plot = 180.0;
    const double bottom = 24.0;
    const double count = static_cast<double>(labels.size());
    const double bars = static_cast<double>(series.size());
    // A bar gets at least 12 px and a group 10 px of space. With two series, 5 labels share the
    // 424 px left of 480 and get 84.8 each, while 20 labels would get 21.2 and take 34 instead,
    // for a chart 736 px wide. Labels and series must not be empty, as both counts are divisors.
    const double groupWidth = std::max(12.0 * bars + 10.0, (480.0 - left - right) / count);
    // Capped so that a few labels do not give huge slabs: 37.4 px would be free in the case of 5
    // labels, and the bars stay at 28.
    const double barWidth = std::min(28.0, (groupWidth - 10.0) / bars);
    const double width = left + groupWidth * count + right;
    const double height = top + plot + bottom;

    double highest = 0.0;
    for (const Series& s : series)
        for (const auto& v : s.values)
            if (v) highest = std::max(highest, *v);
    // With no value above zero the step is 1, which keeps AxisStep away from the logarithm of
    // zero.
    double step = highest > 0.0 ? AxisStep(highest) : 1.0;
    // Counts get no lines at fractions: a highest value of 1 gives a step of 0.5, which becomes 1.
    if (wholeValues) step = std::max(1.0, std::round(step));
    // The next full step at or above the highest value: 37 with a step of 10 gives 40. It is at
    // least one step even when all values are zero, so the scale below does not divide by zero.
    const double axisTop = std::max(step, std::ceil(highest / step) * step);
    // SVG counts downwards, so zero lies at 224, the foot of the plot, and the axis top at 44.
    const auto y = [&](double v) { return top + plot - plot * v / axisTop; };

    std::string svg = "<div class=\"chart\"><svg width=\"" + Num(width) + "\" height=\"" +
                      Num(height) + "\" role=\"img\" aria-label=\"" + Escape(caption) + "\">\n";
    svg += "<text x=\"" + Num(left) + "\" y=\"14\" style=\"font-weight:600\">" + Escape(caption) +
           "</text>\n";
    // A legend when there is more than one series.
    if (series.size() > 1) {
        double x = left;
        for (const Series& s : series) {
            svg += "<rect x=\"" + Num(x) + "\" y=\"22\" width=\"10\" height=\"10\" fill=\"" +
                   s.colour + "\"/><text x=\"" + Num(x + 14.0) + "\" y=\"31\">" + Escape(s.name) +
                   "</text>\n";
            x += 80.0;
        }
    }
    // The extra half step makes sure the top line is drawn when adding up a step such as 0.2 lands
    // slightly above the axis top. The first v is exactly 0, so the comparison that darkens the
    // base line is exact.
    for (double v = 0.0; v <= axisTop + step / 2.0; v += step) {
        svg += "<line x1=\"" + Num(left) + "\" x2=\"" + Num(width - right) + "\" y1=\"" +
               Num(y(v)) + "\" y2=\"" + Num(y(v)) + "\" stroke=\"" +
               (v == 0.0 ? "#888" : "#e4e4e4") + "\"/><text x=\"" + Num(left - 6.0) + "\" y=\"" +
               Num(y(v) + 4.0) + "\" text-anchor=\"end\">" + Num(v) + "</text>\n";
    }
    // Labels thin out on long charts so that they never overlap.
    const size_t every = static_cast<size_t>(std::ceil(26.0 / groupWidth));
    // Figures over the bars where the widest fits over one (about 6.5 px a character).
    size_t widest = 0;
    // Measured on the formatted text, since that is what has to fit over the bar.
    for (const Series& s : series)
        for (const auto& v : s.values)
            if (v) widest = std::max(widest, Num(*v).size());
    // Decided once for the whole chart, so either all bars carry figures or none do. A bar of 28
    // px takes up to four characters: 6.5 * 4 + 2 = 28.
    const bool valueLabels = barWidth >= 6.5 * static_cast<double>(widest) + 2.0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const double groupLeft = left + groupWidth * static_cast<double>(i);
        const double middle = groupLeft + groupWidth / 2.0;
        for (size_t k = 0; k < series.size(); ++k) {
            const std::optional<double>& v = series[k].values[i];
            // A missing value leaves its place in the group empty; the other bars do not close up.
            if (!v) continue;
            // Centres the bars on the group: of two, the first starts one bar width left of the
            // middle and the second at the middle. The 1 px here and the 2 px taken off the width
            // leave a gap between neighbours.
            const double x = middle + barWidth * (static_cast<double>(k) - bars / 2.0) + 1.0;
            // A rectangle hangs down from its upper edge, so it starts at the value's height and
            // reaches to the base line. The title inside it is what browsers show when the pointer
            // rests on the bar, so the figure can be read where none is drawn.
            svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y(*v)) + "\" width=\"" +
                   Num(barWidth - 2.0) + "\" height=\"" + Num(y(0.0) - y(*v)) + "\" fill=\"" +
                   series[k].colour + "\"><title>" + Escape(labels[i] + ", " + series[k].name) +
                   ": " + Num(*v) + "</title></rect>\n";
            if (valueLabels)
                svg += "<text x=\"" + Num(x + (barWidth - 2.0) / 2.0) + "\" y=\"" +
                       Num(y(*v) - 3.0) + "\" text-anchor=\"middle\">" + Num(*v) + "</text>\n";
        }
        // With one series a group can shrink to 22 px, and 26 / 22 rounds up to 2, so every second
        // label is drawn. Two series take at least 34 px and keep them all.
        if (i % every == 0)
            svg += "<text x=\"" + Num(middle) + "\" y=\"" + Num(top + plot + 16.0) +
                   "\" text-anchor=\"middle\">" + Escape(labels[i]) + "</text>\n";
    }
    return svg + "</svg></div>\n";
}

std::string HtmlTable(const Table& table) {
    // The flag of the column sets the same alignment for the heading and the cells under it, so
    // table.text needs an entry for each column a row has.
    const auto cell = [&](const char* tag, size_t column, const std::string& text) {
        return std::string("<") + tag + (table.text[column] ? " class=\"text\"" : "") + ">" +
               Escape(text) + "</" + tag + ">";
    };
    std::string html = "<table>\n<tr>";
    for (size_t i = 0; i < table.header.size(); ++i)
        html += cell("th", i, table.header[i]);
    html += "</tr>\n";
    for (const auto& row : table.rows) {
        html += "<tr>";
        for (size_t i = 0; i < row.size(); ++i)
            html += cell("td", i, row[i]);
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// An empty text gives nothing at all, so a line with nothing to say leaves no gap on the page.
std::string Paragraph(const std::string& text) {
    return text.empty() ? "" : "<p>" + Escape(text) + "</p>\n";
}

// The column notes as a list, an item a column.
std::string ColumnNotes() {
    std::string html = "<ul class=\"note\">\n";
    std::string item;
    std::istringstream lines(kStageColumns);
    for (std::string line; std::getline(lines, line);) {
        // Two spaces at the start mark a line that carries on the item before it: "a", "  b" and
        // "c" give the items "a b" and "c".
        if (line.rfind("  ", 0) == 0) {
            item += " " + line.substr(2);
            continue;
        }
        // An item is complete only when the next one begins, so it is written here, and the last
        // one after the loop. On the first line there is nothing to write yet.
        if (!item.empty()) html += "<li>" + Escape(item) + "</li>\n";
        item = line;
    }
    if (!item.empty()) html += "<li>" + Escape(item) + "</li>\n";
    return html + "</ul>\n";
}

}  // namespace

void WriteHtml(const Summary& summary, std::ostream& out) {
    out << "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>Stickfolk analytics</title>\n<style>\n"
        << kStyle << "</style>\n</head>\n<body>\n<h1>Stickfolk analytics</h1>\n"
        << Paragraph(FilesLine(summary));

    out << "<h2>Stages</h2>\n";
    // Besides telling the reader, this keeps an empty list of labels from BarChart, which divides
    // by their number.
    if (summary.stages.empty()) {
        out << Paragraph("No stage events.");
    } else {
        std::vector<std::string> stages;
        Series wins{"wins", kWinColour, {}};
        Series losses{"losses", kLossColour, {}};
        Series times{"median play time (s)", kTimeColour, {}};
        // One pass fills the labels and all three series, so index i means the same stage in each
        // of them.
        for (const StageSummary& stage : summary.stages) {
            stages.push_back(std::to_string(stage.stage));
            wins.values.push_back(static_cast<double>(stage.wins));
            losses.values.push_back(static_cast<double>(stage.losses));
            times.values.push_back(stage.medianPlayTime);
        }
        // Wins and losses are counts and keep to whole steps on the axis; play times may have
        // steps below 1.
        out << BarChart("Wins and losses per stage", stages, {wins, losses}, true)
            << BarChart("Median play time per stage (s)", stages, {times}, false)
            << HtmlTable(StageTable(summary)) << ColumnNotes();
    }

    out << "<h2>Ads</h2>\n";
    if (summary.placements.empty()) {
        out << Paragraph("No impressions or errors.");
    } else {
        std::vector<std::string> placements;
        Series impressions{"impressions", kAdColour, {}};
        for (const PlacementSummary& p : summary.placements) {
            placements.push_back(std::to_string(p.placement));
            impressions.values.push_back(static_cast<double>(p.impressions));
        }
        out << BarChart("Impressions per placement", placements, {impressions}, true)
            << HtmlTable(PlacementTable(summary));
    }
    // Outside the branch above, so the totals and milestones are written even when there is no
    // placement to chart.
    out << Paragraph(AdTotalsLine(summary)) << Paragraph(MilestonesLine(summary))
        << "<h2>Other events</h2>\n"
        << Paragraph(OtherEventsLine(summary)) << "</body>\n</html>\n";
}

}  // namespace analyticsreport

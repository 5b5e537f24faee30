// analytics-report: what the game's analytics logs say, as a producer reads them: per stage the
// attempts, wins, losses, first-try win rate, median play time, median stickmen left and losses by
// level type; the ad events per placement and the advert totals; the files read.
//
//   analytics-report PATH...               a table on standard output
//   analytics-report --html FILE PATH...   and the same as a page with charts
//
// Each PATH is an analytics.jsonl or a folder searched for them (several players' data folders).
// Exits with 2 on bad usage or when no file could be read, 1 when the page cannot be written.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/analyticsreport/HtmlReport.h"
#include "tools/analyticsreport/LogReader.h"
#include "tools/analyticsreport/Summary.h"
#include "tools/analyticsreport/Tables.h"
#include "tools/analyticsreport/TextReport.h"

int main(int argc, char** argv) {
    CLI::App app(
        "Summarises Stickfolk analytics logs (analytics.jsonl) per stage and per ad "
        "placement");
    std::vector<std::string> paths;
    std::string html;
    app.add_option("--html", html, "also write the report as a self-contained page with charts")
        ->type_name("FILE");
    app.add_option("PATH", paths, "an analytics.jsonl, or a folder searched for them")->required();
    app.footer(std::string("Stage columns (each data file read is one player):\n") +
               analyticsreport::kStageColumns);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    analyticsreport::SummaryBuilder builder;
    int damaged = 0;
    for (const auto& file : analyticsreport::FindLogs(paths, std::cerr)) {
        std::optional<std::ifstream> in = analyticsreport::OpenLog(file, std::cerr);
        if (!in) continue;
        builder.BeginFile();
        analyticsreport::ReadLog(
            *in, file, [&](const analyticsreport::LogEvent& e) { builder.Add(e.name, e.params); },
            damaged, std::cerr);
    }
    builder.CountDamagedLines(damaged);
    const analyticsreport::Summary summary = builder.Finish();
    if (summary.filesRead == 0) {
        std::cerr << "analytics-report: no analytics log could be read\n";
        return 2;
    }

    analyticsreport::WriteText(summary, std::cout);
    if (!html.empty()) {
        std::ofstream page(html, std::ios::binary);
        analyticsreport::WriteHtml(summary, page);
        page.close();
        if (!page) {
            std::cerr << "analytics-report: could not write " << html << "\n";
            return 1;
        }
    }
    return 0;
}

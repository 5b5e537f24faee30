// The analytics report from the outside: on the log a headless game wrote, on a small log of two
// players that holds the cases the aggregation can get wrong, and on bad command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/app/ProgramRun.h"

namespace {

using Row = std::vector<std::string>;

Row Words(const std::string& line) {
    std::istringstream in(line);
    Row words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The table whose header starts with `firstColumn`, header first, as words.
std::vector<Row> Table(const std::string& output, const std::string& firstColumn) {
    std::vector<Row> rows;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        Row words = Words(line);
        if (rows.empty() ? !words.empty() && words[0] == firstColumn : !words.empty())
            rows.push_back(std::move(words));
        else if (!rows.empty())
            break;
    }
    return rows;
}

// Whether `row` is `expected`, where "*" stands for any figure.
bool Matches(const Row& row, const Row& expected) {
    if (row.size() != expected.size()) return false;
    for (size_t i = 0; i < row.size(); ++i)
        if (expected[i] == "*" ? row[i] == "-" : row[i] != expected[i]) return false;
    return true;
}

const Row kStageHeader = {"stage",        "attempts", "wins",          "losses",
                          "first-try",    "rate",     "median-time-s", "median-units-at-end",
                          "lost-classic", "lost-boss"};

ProgramRun Report(const std::string& args) {
    return RunProgram(ANALYTICS_REPORT_BINARY, args);
}

const std::filesystem::path kPlayers = GameRun::Fixture("analytics");

TEST(AnalyticsReportTest, CountsTheRunsOfAPlayedGame) {
    GameRun game("report");
    // Ten stickmen climb the stair of stage 1; then five fall to a melee group of stage 2.
    game.SavePlayer(9, 1);
    ASSERT_EQ(game.Play(GameRun::Fixture("stairs"), 1500, GameRun::TapAt(0.5f)).exitCode, 0);
    game.SavePlayer(4, 2);
    ASSERT_EQ(game.Play(GameRun::Fixture("enemies"), 1500, GameRun::TapAt(0.5f)).exitCode, 0);

    const ProgramRun run = Report(game.data().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Row> stages = Table(run.output, "stage");
    ASSERT_EQ(stages.size(), 3u) << run.output;
    EXPECT_EQ(stages[0], kStageHeader);
    // The win: a first try, with a play time and stickmen left; the loss on the road.
    EXPECT_TRUE(Matches(stages[1], {"1", "1", "1", "0", "1/1", "100%", "*", "*", "0", "0"}))
        << run.output;
    EXPECT_TRUE(Matches(stages[2], {"2", "1", "0", "1", "0/1", "0%", "*", "-", "1", "0"}))
        << run.output;
    EXPECT_NE(run.output.find("Files: 1 read, 0 damaged lines skipped"), std::string::npos)
        << run.output;
}

TEST(AnalyticsReportTest, AddsUpPlayersAcrossFolders) {
    const ProgramRun run =
        Report((kPlayers / "playerA").string() + " " + (kPlayers / "playerB").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Stage 1: A lost, then won on the second try; B won on the first. Stage 2: A won at once,
    // B lost. Stage 10 (after 2): A lost the boss, B was stopped mid-run. Medians of two take
    // the middle.
    const std::vector<Row> stages = {
        kStageHeader,
        {"1", "3", "2", "1", "1/2", "50%", "14.0", "10", "1", "0"},
        {"2", "2", "1", "1", "1/2", "50%", "27.5", "5", "1", "0"},
        {"10", "2", "0", "1", "0/2", "0%", "40.0", "-", "0", "1"},
    };
    EXPECT_EQ(Table(run.output, "stage"), stages) << run.output;

    const std::vector<Row> placements = {
        {"placement", "name", "impressions", "errors"},
        {"100", "Banner_Common", "2", "0"},
        {"201", "Inter_NextLevel", "1", "0"},
        {"203", "Inter_Splash", "1", "0"},
        {"300", "Reward_Common", "0", "1"},
        {"999", "-", "1", "0"},
    };
    EXPECT_EQ(Table(run.output, "placement"), placements) << run.output;
    for (const char* line :
         {"Ads_load_fail 1, InterClose 1, RewardedComplete 1",
          "Advert milestones: Camp_InterClose_5 1", "Other events: 2 (Home_Show 1, Splash_Show 1)",
          "Files: 2 read, 3 damaged lines skipped"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // One warning a damaged line, by file and line; the other files of a data folder are no log.
    for (const char* at : {"playerA/analytics.jsonl:10:", "playerA/analytics.jsonl:13:",
                           "playerB/phone/analytics.jsonl:8:"})
        EXPECT_NE(run.output.find(at), std::string::npos) << at << "\n" << run.output;
}

TEST(AnalyticsReportTest, WritesAPageWithChartsAndNoScript) {
    const std::filesystem::path page = std::filesystem::temp_directory_path() /
                                       ("stickfolk-report-" + std::to_string(::getpid()) + ".html");
    const ProgramRun run = Report("--html " + page.string() + " " + kPlayers.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::stringstream html;
    html << std::ifstream(page).rdbuf();
    std::filesystem::remove(page);
    EXPECT_NE(html.str().find("<svg"), std::string::npos);
    EXPECT_NE(html.str().find("Inter_NextLevel"), std::string::npos);
    EXPECT_EQ(html.str().find("<script"), std::string::npos);
}

TEST(AnalyticsReportTest, BadUsageOrNothingToReadExitsWithTwo) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() /
                                        ("stickfolk-report-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    for (const std::string& args :
         {std::string(""), std::string("--colour red ") + kPlayers.string(),
          std::string("/no/such/folder"), empty.string()}) {
        const ProgramRun run = Report(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    }
    std::filesystem::remove_all(empty);
    EXPECT_EQ(Report("--help").exitCode, 0);
}

}  // namespace

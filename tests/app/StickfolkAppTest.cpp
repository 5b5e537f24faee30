/*
 * Starts the built game binary through a shell and judges it by its exit code, its printed text
 * and, for a stored stage, the analytics file it leaves behind. RunGame does the starting and
 * hands back code and text together. The two tests that play frames each clear a fixed folder
 * under the system's temporary directory, pass it as the data folder and remove it at the end, so
 * two copies of the same test must not run at once.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct GameRun {
    int exitCode;
    std::string output;
};

// Runs the game binary with fixed arguments (no user input reaches the command line).
GameRun RunGame(const std::string& args) {
    // popen reads standard output only, so errors are joined to it here; without that the log
    // lines a test looks for could be missed.
    const std::string command = std::string(STICKFOLK_BINARY) + " " + args + " 2>&1";
    GameRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.output += buffer.data();
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code. Anything but a normal exit becomes -1, which
    // no check for 0 accepts.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StickfolkApp, RunsHeadlessFramesAndExitsCleanly) {
    const auto dir = std::filesystem::temp_directory_path() / "stickfolk-app-test";
    std::filesystem::remove_all(dir);
    const GameRun run =
        RunGame("--headless --frames 30 --dt 0.02 --seed 7 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::filesystem::remove_all(dir);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StickfolkApp, OpensThePlaySceneOnTheStoredStageAndATapStartsTheRun) {
    const auto dir = std::filesystem::temp_directory_path() / "stickfolk-app-stage41";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The record is a JSON text stored as a string inside the JSON file, hence the escaped quotes.
    std::ofstream(dir / "prefs.json")
        << R"({"PlayerProgress": "{\"SaveName\":\"PlayerProgress\",\"UnlockedLevel\":41,\"TimePlayedPerLevel\":1}"})";
    std::ofstream(dir / "tap.json") << R"([{"time": 2.0, "type": "down", "fx": 0.5, "fy": 0.4},
                                           {"time": 2.2, "type": "up"}])";
    const GameRun run = RunGame("--headless --data-dir " + dir.string() +
                                " --frames 300 --input-script " + (dir / "tap.json").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Stage 41 is built from asset 1, while the analytics below keep the stored number 41.
    EXPECT_NE(run.output.find("LevelMaker: building stage asset 1"), std::string::npos)
        << run.output;
    const std::string analytics = ReadFile(dir / "analytics.jsonl");
    EXPECT_NE(analytics.find(R"({"event":"Home_Show","params":{"stage_id":41}})"),
              std::string::npos)
        << analytics;
    EXPECT_NE(analytics.find(R"({"event":"Home_Btn_TapToPlay_Tap","params":{"stage_id":41}})"),
              std::string::npos)
        << analytics;
    std::filesystem::remove_all(dir);
}

TEST(StickfolkApp, HelpListsTheOptionsAndBadOptionsFail) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--assets",
                               "--dev", "--input-script"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    EXPECT_NE(RunGame("--frames -3").exitCode, 0);
    EXPECT_NE(RunGame("--no-such-option").exitCode, 0);
}

}  // namespace

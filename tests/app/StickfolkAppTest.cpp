#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct GameRun {
    int exitCode;
    std::string output;
};

// Runs the game binary with fixed arguments (no user input reaches the command line).
GameRun RunGame(const std::string& args) {
    const std::string command = std::string(STICKFOLK_BINARY) + " " + args + " 2>&1";
    GameRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.output += buffer.data();
    const int status = ::pclose(pipe);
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

TEST(StickfolkApp, HelpListsTheOptionsAndBadOptionsFail) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--dt", "--seed", "--data-dir", "--dev"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    EXPECT_NE(RunGame("--frames -3").exitCode, 0);
    EXPECT_NE(RunGame("--no-such-option").exitCode, 0);
}

}  // namespace

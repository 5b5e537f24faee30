// The game killed (SIGKILL) at random moments while it saves, 200 times over one data folder: after
// each kill prefs.json reads, holds one state whole (never a mix of two saves), and never less than
// what was last saved. The saving game is save_stress (tests/helpers/SaveStress.cpp), which stores
// one counter everywhere and saves every frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TextFile.h"

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output
};

// posix_spawn rather than fork: copying the page tables of a sanitized test process costs tens of
// milliseconds a start.
Child Start(const fs::path& dataDir) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = SAVE_STRESS_BINARY;
    std::string folder = dataDir.string();
    char* argv[] = {program.data(), folder.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads what the child says until `until` appears in it, it closes its output, or 10 s pass.
void ReadUntil(int fd, std::string& said, const std::string& until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buffer[4096];
    while (said.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        said.append(buffer, static_cast<size_t>(n));
    }
}

// Everything the child still said, up to its end.
void ReadToEnd(int fd, std::string& said) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        said.append(buffer, static_cast<size_t>(n));
    }
}

// The number after the last complete "saved " line; `none` without one.
int LastSaved(const std::string& said, int none) {
    int last = none;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("saved ", 0) == 0 && lines.good()) last = std::atoi(line.c_str() + 6);
    }
    return last;
}

// Every counter of the stored state, which must all be one number.
std::vector<long long> Counters(const nlohmann::json& prefs) {
    const auto record = [&prefs](const char* key) {
        return nlohmann::json::parse(prefs.at(key).get<std::string>());
    };
    return {record("PlayerProgress").at("UnlockedLevel").get<long long>(),
            record("PlayerProgress").at("TimePlayedPerLevel").get<long long>(),
            record("PlayerUpgrades").at("UnitUpgradeLevel").get<long long>(),
            static_cast<long long>(record("PlayerInventory").at("Coin").get<double>()),
            prefs.at("OpenTime").get<long long>()};
}

TEST(KillDuringSaveTest, AKillAtAnyMomentLeavesTheStateBeforeOrAfterTheLastSaveWhole) {
    std::string pattern = (fs::temp_directory_path() / "stickfolk-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;

    // The same moments on every run of the test: after 0 or 1 saves, somewhere in the next 2 ms,
    // which is about one save with its fsyncs on a plain disk.
    std::mt19937 random(20240607u);
    std::uniform_int_distribution<int> savesFirst(0, 1);
    std::uniform_int_distribution<int> pause(0, 2000);  // µs
    int stored = 1;  // what the folder holds: a fresh install's stage
    int killedAfterSaves = 0;
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Child child = Start(dir);
        ASSERT_GT(child.pid, 0);
        std::string said;
        ReadUntil(child.out, said, "\n");
        ASSERT_EQ(said.rfind("start ", 0), 0u) << said;
        EXPECT_EQ(std::atoi(said.c_str() + 6), stored) << "the state the last kill left";
        if (const int saves = savesFirst(random); saves > 0)
            ReadUntil(child.out, said, "saved " + std::to_string(stored + saves) + "\n");
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << said;
        ReadToEnd(child.out, said);
        ::close(child.out);
        const int lastSaved = LastSaved(said, stored);
        if (lastSaved > stored) ++killedAfterSaves;

        const TextFileRead file = TextFile::Read((dir / "prefs.json").string(), 1u << 20);
        if (!file.ok()) {
            // Killed before its first write ever finished: nothing was saved, nothing is there.
            ASSERT_EQ(run, 0) << file.reason;
            ASSERT_EQ(lastSaved, stored);
            continue;
        }
        const nlohmann::json prefs = nlohmann::json::parse(file.text, nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << file.text;
        const std::vector<long long> counters = Counters(prefs);
        for (long long counter : counters)
            ASSERT_EQ(counter, counters[0]) << "one state, never a mix: " << file.text;
        // The last save said, or the one under way when the kill came.
        ASSERT_GE(counters[0], lastSaved) << file.text;
        ASSERT_LE(counters[0], lastSaved + 1) << file.text;
        stored = static_cast<int>(counters[0]);
    }
    // Many kills came after a save had gone through, and the progress went on from one run to
    // the next.
    EXPECT_GE(killedAfterSaves, 50);
    EXPECT_GE(stored, 50);
    RecordProperty("killed_after_saves", killedAfterSaves);
    RecordProperty("final_stage", stored);

    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("prefs.json.damaged-")) << name;
        temporaries += name.starts_with("prefs.json.tmp") ? 1 : 0;
    }
    EXPECT_LE(temporaries, 1) << "a killed writer's temporary is cleared by the next start";
    fs::remove_all(dir);
}

}  // namespace

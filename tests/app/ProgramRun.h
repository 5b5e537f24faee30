#pragma once
// Runs one of the build's programs (the game, stagecheck) from a test, the way a player or CI
// starts it: a fixed command line, output and errors captured together, and a time limit, so that
// a program that hangs fails the test instead of holding it.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

struct ProgramRun {
    int exitCode = -1;  // 124 or 137: stopped at the time limit
    std::string output;
};

// `prefix` goes before the program, for a runner such as setpriv.
inline ProgramRun RunProgram(const std::string& program, const std::string& args,
                             int timeLimitSeconds = 60, const std::string& prefix = "") {
    const std::string command = prefix + "timeout -k 5 " + std::to_string(timeLimitSeconds) + " " +
                                program + " " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs unprivileged when the tests run as root, so that file permissions mean what they say.
inline std::string AsPlayer() {
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

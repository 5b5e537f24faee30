#pragma once
// The engine's log. Every line goes to standard error with its level, and to the log-message event
// (Application::logMessageReceived) so that crash reporters and the error log file can listen.
#include <exception>
#include <string>
#include <string_view>

// Values as the common engines number them, so that stored or reported types read the same.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
    static void LogException(const std::exception& exception);

    // Standard error is on by default; tests that provoke many errors may silence it. The
    // log-message event is raised either way.
    static void SetConsoleOutput(bool enabled);
    static bool consoleOutput();

private:
    static void Write(LogType type, std::string_view message);
};

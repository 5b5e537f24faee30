/*
 * Prints each message with its level to standard error, unless that is switched off, then hands it
 * to the listeners of Application::logMessageReceived. The public calls differ only in the level
 * they pass to one shared write routine, which two file-wide flags steer: one mutes the console,
 * the other marks that listeners are being called.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <string>

#include "platform/core/Application.h"

namespace {
bool g_console = true;
bool g_inLogEvent = false;
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Log:
            return "info";
        case LogType::Exception:
            return "exception";
    }
    return "info";
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(std::string_view message) {
    Write(LogType::Exception, message);
}
void Debug::LogException(const std::exception& exception) {
    Write(LogType::Exception, exception.what());
}

void Debug::SetConsoleOutput(bool enabled) {
    g_console = enabled;
}
bool Debug::consoleOutput() {
    return g_console;
}

void Debug::Write(LogType type, std::string_view message) {
    if (g_console) {
        // A string_view need not end in a zero byte, so the precision bounds what is printed.
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                     message.data());
    }
    // A listener that logs would otherwise feed itself.
    if (g_inLogEvent) return;
    // While this is set, a message logged by a listener is still printed but raises no event.
    g_inLogEvent = true;
    const std::string text(message);
    Application::logMessageReceived.Invoke(text, std::string(), type);
    g_inLogEvent = false;
}

#pragma once
// The error log on the device: the platform's log lines of chosen types appended to one text file
// a day in the data folder (log_yyyyMMdd.txt), and shown as toasts, each where its flag holds
// (DebugManager::CheckDebugFlag). By default errors and exceptions are written in every build and
// toasted in development builds.
//
// What the log may cost the device is bounded: initialising removes the day files older than the
// last kKeptDays days, and a day's file takes entries until it holds kMaxBytesPerDay, then one
// closing line says it is full and the rest of that day goes unwritten. Writing never raises and
// never logs through the log event it listens to (which would loop): a failure closes the file
// and is one line on standard error, until a write goes through again.
//
// Toasts are made on the main thread at the start of the next frame (MainThread), whatever thread
// or moment the line was logged from; lines logged while a toast is being made are not toasted.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "utils/DebugModeFlag.h"

namespace Kestrelway::Utils {

class ErrorLogger {
public:
    struct LogSetting {
        std::vector<LogType> logTypesIncluded{LogType::Error, LogType::Exception};
        DebugModeFlag logFlag = DebugModeFlag::Always;
        DebugModeFlag showToastFlag = DebugModeFlag::DevBuild;
        // The local date and time entries are stamped with and files are named by; the device's
        // clock when empty.
        std::function<std::tm()> clock;

        LogSetting() = default;
        LogSetting(std::vector<LogType> p_LogTypesIncluded, DebugModeFlag p_LogFlag,
                   DebugModeFlag p_ShowToastFlag);
    };

    static constexpr int kKeptDays = 7;
    static constexpr std::uintmax_t kMaxBytesPerDay = std::uintmax_t{1} << 20;
    static constexpr float kToastSeconds = 5.0f;

    // The active setting.
    static LogSetting logSetting;

    // Takes the setting (the default one without), removes the old day files and subscribes the
    // file and toast handlers where the setting's flags hold; they unsubscribe when the
    // application quits. Initialising again replaces the setting and the subscriptions.
    static void Initialize(std::optional<LogSetting> p_LogSetting = std::nullopt);
    // `logTypesToInclude` to the file, in every build or, with `onlyLogInDebugBuild`, in
    // development builds only; toasts as by default.
    static void Initialize(std::vector<LogType> logTypesToInclude, bool onlyLogInDebugBuild);

    // Appends `msg` and a line end to today's file, then says so on the debug log ("Message
    // logged to <path>"), a line the file handler never writes back.
    static void LogToTextFile(const std::string& msg);

    // persistentDataPath + "/log_" + yyyyMMdd + ".txt" for the day of `day`.
    static std::string LogFilePath(const std::tm& day);
    // The entry the file handler writes for one log line, stamped with `now`.
    static std::string FormatEntry(const std::tm& now, const std::string& message,
                                   const std::string& stackTrace, LogType type);

private:
    enum class Append { Written, Full, Failed };

    static void OnLogMessage(const std::string& message, const std::string& stackTrace,
                             LogType type);
    static void OnLogToast(const std::string& message, const std::string& stackTrace, LogType type);
    static void OnQuitting();
    static void Unsubscribe();
    static bool Included(LogType type);
    static std::tm Now();

    // ErrorLogFiles.cpp: the day files.
    static Append AppendToFile(const std::string& path, const std::string& text);
    static int RemoveOldFiles(const std::tm& today);
    static void ForgetFailure();
};

}  // namespace Kestrelway::Utils

/*
 * Turns log lines of the chosen types into file entries and toasts. Initialize stores the setting,
 * clears out old files and subscribes OnLogMessage and OnLogToast as the flags allow; both filter
 * by the same type list. File entries go through FormatEntry and LogToTextFile, while toasts are
 * posted to the main thread. Two thread-local marks keep the logger from reacting to lines it
 * causes itself, and quitting removes the subscriptions.
 */
#include "utils/ErrorLogger.h"

#include <algorithm>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/MainThread.h"
#include "utils/DebugManager.h"
#include "utils/ToastMessage.h"

namespace Kestrelway::Utils {

namespace {

// Set while LogToTextFile confirms a write, and while a toast is being made: what is logged then
// is the logger's own doing and goes to the debug log only.
thread_local bool t_confirming = false;
thread_local bool t_toasting = false;

// Toasts are made on the main thread of the boot that initialised the logger; a poster of an
// ended boot posts nothing.
MainThread::Poster& ToastPoster() {
    static MainThread::Poster poster;
    return poster;
}

const char* EntryTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

std::string Stamp(const std::tm& time, const char* format) {
    char text[64];
    // strftime returns 0 when the result does not fit, which gives an empty string; the longer
    // format used here needs 20 characters for a four-digit year.
    const size_t n = std::strftime(text, sizeof text, format, &time);
    return std::string(text, n);
}

}  // namespace

ErrorLogger::LogSetting ErrorLogger::logSetting;

ErrorLogger::LogSetting::LogSetting(std::vector<LogType> p_LogTypesIncluded,
                                    DebugModeFlag p_LogFlag, DebugModeFlag p_ShowToastFlag)
    : logTypesIncluded(std::move(p_LogTypesIncluded)),
      logFlag(p_LogFlag),
      showToastFlag(p_ShowToastFlag) {}

void ErrorLogger::Initialize(std::optional<LogSetting> p_LogSetting) {
    Unsubscribe();
    logSetting = p_LogSetting ? std::move(*p_LogSetting) : LogSetting();
    ForgetFailure();
    // Comes after the setting is stored, as Now() may use its clock, and before the handlers are
    // subscribed, so the line about removed files reaches neither of them.
    if (const int removed = RemoveOldFiles(Now()); removed > 0) {
        Debug::Log("ErrorLogger: removed " + std::to_string(removed) +
                   (removed == 1 ? " log file" : " log files") + " older than " +
                   std::to_string(kKeptDays) + " days");
    }
    // The flags are judged once, here: a later change of the debug mode adds or removes no handler
    // until Initialize runs again.
    if (DebugManager::CheckDebugFlag(logSetting.logFlag))
        Application::logMessageReceived.AddListener(&ErrorLogger::OnLogMessage);
    if (DebugManager::CheckDebugFlag(logSetting.showToastFlag)) {
        ToastPoster() = MainThread::poster();
        Application::logMessageReceived.AddListener(&ErrorLogger::OnLogToast);
    }
    Application::quitting.AddListener(&ErrorLogger::OnQuitting);
}

void ErrorLogger::Initialize(std::vector<LogType> logTypesToInclude, bool onlyLogInDebugBuild) {
    LogSetting setting;
    setting.logTypesIncluded = std::move(logTypesToInclude);
    setting.logFlag = onlyLogInDebugBuild ? DebugModeFlag::DevBuild : DebugModeFlag::Always;
    Initialize(std::move(setting));
}

void ErrorLogger::LogToTextFile(const std::string& msg) {
    // The path is worked out for every message, so the first one after midnight goes to the new
    // day's file.
    const std::string path = LogFilePath(Now());
    if (AppendToFile(path, msg + "\n") != Append::Written) return;
    // The confirmation is a log line too: with Log among the chosen types, writing it would log
    // another, without end.
    t_confirming = true;
    Debug::Log("Message logged to " + path);
    t_confirming = false;
}

std::string ErrorLogger::LogFilePath(const std::tm& day) {
    return Application::persistentDataPath() + "/log_" + Stamp(day, "%Y%m%d") + ".txt";
}

// The entry ends in a line end and LogToTextFile adds one more, so an empty line separates
// entries.
std::string ErrorLogger::FormatEntry(const std::tm& now, const std::string& message,
                                     const std::string& stackTrace, LogType type) {
    // The universal sortable form of the local time, its "Z" included.
    return Stamp(now, "%Y-%m-%d %H:%M:%SZ") + ": " + message +
           "\nLog type: " + EntryTypeName(type) + ".\nStack trace:\n" + stackTrace + "\n";
}

void ErrorLogger::OnLogMessage(const std::string& message, const std::string& stackTrace,
                               LogType type) {
    if (t_confirming || !Included(type)) return;
    LogToTextFile(FormatEntry(Now(), message, stackTrace, type));
}

void ErrorLogger::OnLogToast(const std::string& message, const std::string&, LogType type) {
    if (t_confirming || t_toasting || !Included(type)) return;
    // The message is copied because the task runs after this call has returned. The mark is set
    // inside the task, on the thread that makes the toast, so an error logged there cannot queue
    // yet another toast.
    ToastPoster().Post([message] {
        t_toasting = true;
        ToastMessage::ShowMessage(message, kToastSeconds);
        t_toasting = false;
    });
}

void ErrorLogger::OnQuitting() {
    Unsubscribe();
}

void ErrorLogger::Unsubscribe() {
    Application::logMessageReceived.RemoveListener(&ErrorLogger::OnLogMessage);
    Application::logMessageReceived.RemoveListener(&ErrorLogger::OnLogToast);
    Application::quitting.RemoveListener(&ErrorLogger::OnQuitting);
}

bool ErrorLogger::Included(LogType type) {
    const auto& types = logSetting.logTypesIncluded;
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::tm ErrorLogger::Now() {
    if (logSetting.clock) return logSetting.clock();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a buffer of this call's own; log lines may arrive on several threads, and
    // localtime would share one between them.
    localtime_r(&now, &local);
    return local;
}

}  // namespace Kestrelway::Utils

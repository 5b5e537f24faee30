#pragma once
// The one door through which the game's analytics leave: events with typed parameters, screen
// views, user properties and crash reports, to the analytics SDK (its stand-in writes them to files
// in the data folder, platform/sdk/AnalyticsSdk.h).
//
// Readiness: the component, on a persistent object, asks the SDK to check its dependencies when it
// wakes. The answer comes on an SDK thread and only sets the readiness there; the ready event is
// raised back on the main thread. Until the answer came (or when it was a failure) every call is
// skipped: nothing is queued for later. Calls made while no FirebaseManager exists say so once.
//
// In development builds event and parameter names are checked (at most 40 characters, a Latin
// letter then word characters); a bad name is reported to the console and crash reporting, and the
// event is still sent.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/sdk/AnalyticsSdk.h"

using Parameter = AnalyticsParameter;

class FirebaseManager : public Component {
public:
    // Declared for event names of debugging tools; nothing uses it yet.
    static constexpr const char* DebugPrefix = "Debug_";

    static FirebaseManager* instance();
    // False until the dependency check answered that every dependency is there.
    static bool FirebaseReady();
    // Calls `callback(ready)` at once when the check has answered, else once it does.
    static void CheckWaitForReady(Callback<bool> callback);
    // Raised on the main thread when the dependency check answers.
    static Event<bool>& handleOnReady();
    // Runs the dependency check again (its answer overwrites the readiness).
    static void CheckGooglePlayService();

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view paramName, int value);
    static void LogEvent(std::string_view name, std::string_view paramName, double value);
    // A float goes as the double nearest its shortest text (0.1f is sent as 0.1).
    static void LogEvent(std::string_view name, std::string_view paramName, float value);
    static void LogEvent(std::string_view name, std::string_view paramName, std::string_view value);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    // "game_event_release" with one text parameter.
    static void LogGameEvent(std::string_view paramName, std::string_view value);
    static void LogScreenView(std::string_view screenName, std::string_view screenClass);
    static void SetUserProperties(std::string_view name, std::string_view property);

    static void SetCustomKey(std::string_view key, std::string_view value);
    // A breadcrumb line of the crash report.
    static void LogCrashlytics(std::string_view message);
    // Records `exception` (never thrown) with the crash reporter when ready; to the console as an
    // error when `logToConsole`, ready or not.
    static void LogException(const std::exception& exception, bool logToConsole);

    void Awake() override;
    void OnDestroy() override;

private:
    static bool CheckInit();
    static bool CheckEventNameValid(std::string_view eventName, std::string_view paramName);
};

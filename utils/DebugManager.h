#pragma once
// The debug mode: a run-time switch on top of the development build, which debug objects
// (DebugSwitchActive) and tools (DebugModeToggle) follow, and what identifies the game in
// progress in a report (stage and seed).
//
// The shared state lives for one engine boot: every boot starts with the debug mode off, no
// listeners and no manager. The manager is a component on an object that survives scene loads;
// the first one of a boot is the instance, a later one destroys its own object.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "utils/DebugModeFlag.h"

namespace Kestrelway::Utils {

class ErrorDialog;

class DebugManager : public Component {
public:
    // This boot's shared state.
    struct Statics {
        Ref<ErrorDialog> existDebugDialog;  // the error dialog in use
        std::string CurrentStageName;
        int32_t currentSeed = 0;
        bool showErrorMessageInRelease = false;
        bool debugModeActive = false;
        Event<bool> onDebugModeChange;
        Ref<DebugManager> instance;
    };
    // Null only while no engine runs.
    static Statics* Shared();

    // The error dialog template to show errors with.
    Ref<ErrorDialog> debugDialog;

    static bool DebugModeActive();
    // Stores the value and tells every listener, also when the value did not change, so a
    // listener can ask for the current state again by setting it.
    static void SetDebugModeActive(bool value);
    // A development build with the debug mode on.
    static bool IsDebugMode();
    // Release holds in release builds, DevBuild in development builds, Always in both, DebugMode
    // while the debug mode is on (in any build), DebugMode_DevBuild only in a development build
    // with the debug mode on, NotSet never.
    static bool CheckDebugFlag(DebugModeFlag flag);
    // "<stage>-<seed>".
    static std::string LogCurrentGameDetail();
    static DebugManager* instance();

    // Subscribe (once, however often asked) or unsubscribe the manager's handler on the
    // platform's log-message event.
    void AddLogMessageListener();
    void RemoveMessageListener();
    // The log handler and the error display. They do nothing: a game that wants errors on screen
    // initialises the ErrorLogger, whose toasts show them.
    void OnLogMessageReceived(const std::string& message, const std::string& stackTrace,
                              LogType type);
    void ShowErrorMessage(const std::string& message, const std::string& stackTrace, LogType type);
    void ShowErrorMessage(const std::string& message);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Kestrelway::Utils

/*
 * Keeps the debug mode and the running game's stage and seed in one shared state and answers
 * questions about them. The static readers fall back to off, "-0" or null when there is no such
 * state, while a change is stored and then sent to the listeners. The component half claims the
 * instance when it wakes and drops its log subscription when destroyed.
 */
#include "utils/DebugManager.h"

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/GameObject.h"
#include "utils/CommonFunctions.h"
#include "utils/ErrorDialog.h"

namespace Kestrelway::Utils {

DebugManager::Statics* DebugManager::Shared() {
    return BootService<Statics>::Get();
}

bool DebugManager::DebugModeActive() {
    const Statics* shared = BootService<Statics>::Current();
    return shared != nullptr && shared->debugModeActive;
}

void DebugManager::SetDebugModeActive(bool value) {
    Statics* shared = Shared();
    if (shared == nullptr) return;
    // Stored before the listeners run, because one that reads the mode back, as DebugSwitchActive
    // does, must see the new value.
    shared->debugModeActive = value;
    if (!shared->onDebugModeChange.empty()) shared->onDebugModeChange.Invoke(value);
}

bool DebugManager::IsDebugMode() {
    return Application::isDevelopmentBuild() && DebugModeActive();
}

bool DebugManager::CheckDebugFlag(DebugModeFlag flag) {
    const bool development = Application::isDevelopmentBuild();
    // DebugMode_DevBuild (6) has the DevBuild and DebugMode bits and needs both to hold. The
    // general rule below joins bits with or, so without this case 6 would hold in a development
    // build with the mode off.
    if (flag == DebugModeFlag::DebugMode_DevBuild) return development && DebugModeActive();
    const bool build = (HasFlag(flag, DebugModeFlag::Release) && !development) ||
                       (HasFlag(flag, DebugModeFlag::DevBuild) && development);
    return HasFlag(flag, DebugModeFlag::DebugMode) ? DebugModeActive() || build : build;
}

std::string DebugManager::LogCurrentGameDetail() {
    const Statics* shared = BootService<Statics>::Current();
    if (shared == nullptr) return "-0";
    return shared->CurrentStageName + "-" + std::to_string(shared->currentSeed);
}

DebugManager* DebugManager::instance() {
    const Statics* shared = BootService<Statics>::Current();
    return shared != nullptr ? shared->instance.Get() : nullptr;
}

void DebugManager::AddLogMessageListener() {
    RemoveMessageListener();
    Application::logMessageReceived.AddListener({this, &DebugManager::OnLogMessageReceived});
}

void DebugManager::RemoveMessageListener() {
    Application::logMessageReceived.RemoveListener({this, &DebugManager::OnLogMessageReceived});
}

void DebugManager::OnLogMessageReceived(const std::string&, const std::string&, LogType) {}

void DebugManager::ShowErrorMessage(const std::string&, const std::string&, LogType) {}

void DebugManager::ShowErrorMessage(const std::string&) {}

void DebugManager::Awake() {
    Statics* shared = Shared();
    CommonFunctions::SetRootThenDontDestroy(gameObject());
    // A second live manager leaves before the assignment, so the first stays the instance.
    if (DebugManager* live = shared->instance.Get(); live != nullptr && live != this) {
        Object::Destroy(gameObject());
        return;
    }
    shared->instance = this;
}

void DebugManager::OnDestroy() {
    // The subscription holds a plain pointer to this manager, so it must not outlive it.
    RemoveMessageListener();
}

}  // namespace Kestrelway::Utils

/*
 * Ties an object's active state to the build type or the debug mode: Awake makes the first
 * decision, and with a subscription each debug mode change repeats it through CheckCanShow.
 */
#include "utils/DebugSwitchActive.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "utils/DebugManager.h"

namespace Kestrelway::Utils {

bool DebugSwitchActive::CheckCanShow() {
    bool show = false;
    switch (mode) {
        case Modes::ShowInDebugBuild:
            show = Application::isDevelopmentBuild();
            break;
        case Modes::ShowOnlyInDebugMode:
            show = DebugManager::IsDebugMode();
            break;
    }
    gameObject()->SetActive(show);
    return show;
}

void DebugSwitchActive::Awake() {
    if (mode != Modes::ShowOnlyInDebugMode && mode != Modes::ShowInDebugBuild) {
        Debug::LogError("Field [mode] of " + name() + " has invalid value [" +
                        std::to_string(static_cast<int>(mode)) + "]");
    }
    if (listenToDebugModeChange) {
        DebugManager::Shared()->onDebugModeChange.AddListener(
            Callback<bool>(this, &DebugSwitchActive::OnDebugModeChange));
        // OnDestroy goes by this record, not by listenToDebugModeChange, which is public and may
        // have changed since.
        listening_ = true;
    }
    CheckCanShow();
}

void DebugSwitchActive::OnDestroy() {
    if (!listening_) return;
    if (auto* shared = BootService<DebugManager::Statics>::Current())
        shared->onDebugModeChange.RemoveListener(
            Callback<bool>(this, &DebugSwitchActive::OnDebugModeChange));
}

void DebugSwitchActive::OnDebugModeChange(bool) {
    // The passed value is not needed: SetDebugModeActive has already stored it, and CheckCanShow
    // also weighs the build type.
    CheckCanShow();
}

}  // namespace Kestrelway::Utils

/*
 * Connects a UI control to the shared debug mode: Start looks up the control that uiType names and
 * subscribes one of the two ToggleDebugMode overloads, and both end in
 * DebugManager::SetDebugModeActive.
 */
#include "utils/DebugModeToggle.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "utils/DebugManager.h"

namespace Kestrelway::Utils {

void DebugModeToggle::ToggleDebugMode() {
    DebugManager::SetDebugModeActive(!DebugManager::DebugModeActive());
}

void DebugModeToggle::ToggleDebugMode(bool active) {
    DebugManager::SetDebugModeActive(active);
}

void DebugModeToggle::Start() {
    auto missing = [this](const char* control) {
        Debug::LogError("DebugModeToggle on \"" + name() + "\": no " + control +
                        " on the object for its uiType");
    };
    switch (uiType) {
        case InteractType::Toggle:
            if (auto* toggle = GetComponent<::Toggle>()) {
                // Set without notifying and before the listener is added, so showing the current
                // mode does not set it again and run every debug mode listener.
                toggle->SetIsOnWithoutNotify(DebugManager::DebugModeActive());
                toggle->onValueChanged.AddListener(
                    Callback<bool>(this, static_cast<void (DebugModeToggle::*)(bool)>(
                                             &DebugModeToggle::ToggleDebugMode)));
            } else {
                missing("Toggle");
            }
            break;
        case InteractType::Button:
            if (auto* button = GetComponent<::Button>()) {
                // A click carries no value, so the cast picks the overload that flips the mode.
                button->onClick.AddListener(Callback<>(
                    this,
                    static_cast<void (DebugModeToggle::*)()>(&DebugModeToggle::ToggleDebugMode)));
            } else {
                missing("Button");
            }
            break;
        case InteractType::Manual:
            break;
    }
}

}  // namespace Kestrelway::Utils

/*
 * Binds the control on its own object to one analytics event. Start finds the Toggle or the
 * Button, as uiType says, and subscribes the matching LogClick overload, which hands the
 * configured name to FirebaseManager. With autoAddListener off nothing is bound here, and LogClick
 * runs only when something else calls it.
 */
#include "services/analytics/LogFirebaseEventOnClick.h"

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/analytics/FirebaseManager.h"

// Looked for when it starts rather than when it wakes: a builder may add the control after it.
void LogFirebaseEventOnClick::Start() {
    if (!autoAddListener) return;
    if (uiType == UIType::Toggle) {
        Toggle* toggle = gameObject()->GetComponent<Toggle>();
        if (toggle == nullptr) {
            Debug::LogError(name() + " LogFirebaseEventOnClick No toggle component");
            return;
        }
        // LogClick is overloaded, so the cast names the bool version; the button branch below
        // casts to the one without arguments.
        toggle->onValueChanged.AddListener(
            Callback<bool>(this, static_cast<void (LogFirebaseEventOnClick::*)(bool)>(
                                     &LogFirebaseEventOnClick::LogClick)));
        return;
    }
    Button* button = gameObject()->GetComponent<Button>();
    if (button == nullptr) {
        Debug::LogError(name() + " LogFirebaseEventOnClick No button component");
        return;
    }
    button->onClick.AddListener(Callback<>(this, static_cast<void (LogFirebaseEventOnClick::*)()>(
                                                     &LogFirebaseEventOnClick::LogClick)));
}

void LogFirebaseEventOnClick::LogClick() {
    FirebaseManager::LogEvent(eventName);
}

void LogFirebaseEventOnClick::LogClick(bool isOn) {
    FirebaseManager::LogEvent(isOn ? eventName : eventName_ToggleOff);
}

#include "services/analytics/LogFirebaseEventOnClick.h"

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/analytics/FirebaseManager.h"

void LogFirebaseEventOnClick::Awake() {
    if (!autoAddListener) return;
    if (uiType == UIType::Toggle && gameObject()->GetComponent<Toggle>() == nullptr) {
        Debug::LogError(name() + " LogFirebaseEventOnClick No toggle component");
        SetEnabled(false);
    } else if (uiType == UIType::Button && gameObject()->GetComponent<Button>() == nullptr) {
        Debug::LogError(name() + " LogFirebaseEventOnClick No button component");
        SetEnabled(false);
    }
}

void LogFirebaseEventOnClick::Start() {
    if (!autoAddListener) return;
    if (uiType == UIType::Toggle) {
        gameObject()->GetComponent<Toggle>()->onValueChanged.AddListener(
            Callback<bool>(this, static_cast<void (LogFirebaseEventOnClick::*)(bool)>(
                                     &LogFirebaseEventOnClick::LogClick)));
    } else {
        gameObject()->GetComponent<Button>()->onClick.AddListener(Callback<>(
            this,
            static_cast<void (LogFirebaseEventOnClick::*)()>(&LogFirebaseEventOnClick::LogClick)));
    }
}

void LogFirebaseEventOnClick::LogClick() {
    FirebaseManager::LogEvent(eventName);
}

void LogFirebaseEventOnClick::LogClick(bool isOn) {
    FirebaseManager::LogEvent(isOn ? eventName : eventName_ToggleOff);
}

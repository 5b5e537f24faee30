#pragma once
// Logs an analytics event when the button beside it is clicked, or when the toggle beside it turns
// on (and another, when set, when it turns off). The event names are scene data.
#include <string>

#include "platform/core/Component.h"

class LogFirebaseEventOnClick : public Component {
public:
    enum class UIType { Button = 0, Toggle = 1 };

    std::string eventName = "Unset";
    bool autoAddListener = true;
    std::string eventName_ToggleOff;
    UIType uiType = UIType::Button;

    void Start() override;

    void LogClick();
    void LogClick(bool isOn);
};

#pragma once
// Logs an analytics event, or a screen view, when its object starts. Names are scene data.
#include <string>

#include "platform/core/Component.h"

class LogFirebaseOnStart : public Component {
public:
    enum class Type { LogEvent = 0, ScreenName = 1 };

    // The event's name, or the screen's.
    std::string eventName = "Unset";
    Type m_Type = Type::LogEvent;
    std::string screenClass = "Main";

    void Start() override;
};

#pragma once
// The player's place in the campaign, stored as JSON under "PlayerProgress".
#include <string>

#include "platform/core/Json.h"

class PlayerProgress {
public:
    std::string SaveName = "PlayerProgress";
    int UnlockedLevel = 1;       // stage the next play-scene activation starts; never wrapped
    int TimePlayedPerLevel = 1;  // attempts at the current stage, back to 1 after a win

    JSON_RECORD(SaveName, UnlockedLevel, TimePlayedPerLevel)
};

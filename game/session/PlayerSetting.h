#pragma once
// Sound, music and vibration switches, stored as JSON under "PlayerSetting". This record names its
// key field SaveString, unlike the other three.
#include <string>

#include "platform/core/Json.h"

class PlayerSetting {
public:
    std::string SaveString = "PlayerSetting";
    bool IsMusicOn = true;
    bool IsSoundOn = true;
    bool IsVibrationOn = true;

    JSON_RECORD(SaveString, IsMusicOn, IsSoundOn, IsVibrationOn)
};

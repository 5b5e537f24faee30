#pragma once
// Coins owned (fractions allowed), stored as JSON under "PlayerInventory".
#include <string>

#include "platform/core/Json.h"

class PlayerInventory {
public:
    std::string SaveName = "PlayerInventory";
    float Coin = 0.0f;

    JSON_RECORD(SaveName, Coin)
};

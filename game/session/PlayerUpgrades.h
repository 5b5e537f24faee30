#pragma once
// Bought upgrades and the chosen stickman colour, stored as JSON under "PlayerUpgrades".
#include <string>

#include "platform/core/Json.h"

class PlayerUpgrades {
public:
    std::string SaveName = "PlayerUpgrades";
    int UnitUpgradeLevel = 0;
    int IncomeUpgradeLevel = 0;
    int CurrentColor = 5;

    JSON_RECORD(SaveName, UnitUpgradeLevel, IncomeUpgradeLevel, CurrentColor)
};

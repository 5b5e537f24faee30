/*
 * Holds the working copy of coins, upgrade levels and colour that the play scene reads and
 * changes. SetUp fills it from SaveManager's records; each change updates the field, notifies
 * listeners and then writes the record, so a listener that reads the record itself still sees the
 * old value.
 */
#include "game/session/PlayerData.h"

#include <cmath>
#include <string>

#include "game/session/SaveManager.h"
#include "platform/core/Debug.h"

void PlayerData::SetUp() {
    SaveManager::LoadPlayerUpgrades();
    SaveManager::LoadPlayerInventory();
    _unitUpgradeLevel = SaveManager::PlayerUpgradeData->UnitUpgradeLevel;
    _incomeUpgradeLevel = SaveManager::PlayerUpgradeData->IncomeUpgradeLevel;
    _stickmanColorIndex = SaveManager::PlayerUpgradeData->CurrentColor;
    _coin = SaveManager::PlayerInventoryData->Coin;
}

void PlayerData::UpgradeUnit() {
    ++_unitUpgradeLevel;
    // Listeners get the step of 1, not the new level.
    OnUnitUpgradeChanged.Invoke(1);
    SaveManager::PlayerUpgradeData->UnitUpgradeLevel = _unitUpgradeLevel;
}

void PlayerData::UpgradeIncome() {
    ++_incomeUpgradeLevel;
    OnIncomeUpgradeChaned.Invoke(1);
    SaveManager::PlayerUpgradeData->IncomeUpgradeLevel = _incomeUpgradeLevel;
}

// A negative value spends coins. The total is not held at zero, so a caller that spends compares
// the price first, as PlayerUpgradesUIController::Buy does.
void PlayerData::ChangeCoinValue(float value) {
    if (!std::isfinite(_coin + value)) {
        Debug::LogWarning("PlayerData: adding " + std::to_string(value) + " coins to " +
                          std::to_string(_coin) + " gives no finite total; the coins stay");
        return;
    }
    _coin += value;
    OnCoinChanged.Invoke(_coin);
    SaveManager::PlayerInventoryData->Coin = _coin;
}

void PlayerData::ChangePlayerColor(int colorIndex) {
    _stickmanColorIndex = colorIndex;
    OnStickmanColorChanged.Invoke(GetCurrentColor());
    SaveManager::PlayerUpgradeData->CurrentColor = _stickmanColorIndex;
    SaveManager::SavePlayerUpgrades();
}

std::shared_ptr<Material> PlayerData::GetCurrentColor() {
    if (_stickmanColorIndex < 0 ||
        _stickmanColorIndex >= static_cast<int>(_stickmanColors.size()) ||
        _stickmanColors[static_cast<size_t>(_stickmanColorIndex)] == nullptr) {
        Debug::LogWarning("PlayerData: no stickman colour at index " +
                          std::to_string(_stickmanColorIndex) + "; using white");
        _currentStickmanColor = std::make_shared<Material>();
        return _currentStickmanColor;
    }
    // Copied so that changes to the material in use do not reach the palette entry, which the
    // colour wheel also reads.
    _currentStickmanColor =
        std::make_shared<Material>(*_stickmanColors[static_cast<size_t>(_stickmanColorIndex)]);
    return _currentStickmanColor;
}

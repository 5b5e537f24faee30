#include "game/session/SaveManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"

std::shared_ptr<PlayerProgress> SaveManager::PlayerProgressData =
    std::make_shared<PlayerProgress>();
std::shared_ptr<PlayerUpgrades> SaveManager::PlayerUpgradeData = std::make_shared<PlayerUpgrades>();
std::shared_ptr<PlayerInventory> SaveManager::PlayerInventoryData =
    std::make_shared<PlayerInventory>();
std::shared_ptr<PlayerSetting> SaveManager::PlayerSettingData = std::make_shared<PlayerSetting>();

namespace {

template <class Record>
void Load(const std::string& key, std::shared_ptr<Record>& held) {
    const std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return;
    auto fresh = std::make_shared<Record>();
    std::string error;
    if (!Json::FromJson(text, *fresh, &error)) {
        Debug::LogError("SaveManager: the stored \"" + key + "\" could not be read (" + error +
                        "); keeping the record in memory. Stored text: " + text);
        return;
    }
    held = std::move(fresh);
}

template <class Record>
void Save(const std::string& key, const std::shared_ptr<Record>& held) {
    PlayerPrefs::SetString(key, Json::ToJson(*held));
}

}  // namespace

void SaveManager::LoadPlayerProgress() {
    Load("PlayerProgress", PlayerProgressData);
}
void SaveManager::SavePlayerProgress() {
    Save(PlayerProgressData->SaveName, PlayerProgressData);
}
void SaveManager::LoadPlayerUpgrades() {
    Load("PlayerUpgrades", PlayerUpgradeData);
}
void SaveManager::SavePlayerUpgrades() {
    Save(PlayerUpgradeData->SaveName, PlayerUpgradeData);
}
void SaveManager::LoadPlayerInventory() {
    Load("PlayerInventory", PlayerInventoryData);
}
void SaveManager::SavePlayerInventory() {
    Save(PlayerInventoryData->SaveName, PlayerInventoryData);
}
void SaveManager::LoadPlayerSetting() {
    Load("PlayerSetting", PlayerSettingData);
}
void SaveManager::SavePlayerSetting() {
    Save(PlayerSettingData->SaveString, PlayerSettingData);
}

void SaveManager::ResetToDefaults() {
    PlayerProgressData = std::make_shared<PlayerProgress>();
    PlayerUpgradeData = std::make_shared<PlayerUpgrades>();
    PlayerInventoryData = std::make_shared<PlayerInventory>();
    PlayerSettingData = std::make_shared<PlayerSetting>();
}

#include "game/session/SaveManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"

std::shared_ptr<PlayerProgress> SaveManager::PlayerProgressData =
    std::make_shared<PlayerProgress>();
std::shared_ptr<PlayerUpgrades> SaveManager::PlayerUpgradeData = std::make_shared<PlayerUpgrades>();
std::shared_ptr<PlayerInventory> SaveManager::PlayerInventoryData =
    std::make_shared<PlayerInventory>();
std::shared_ptr<PlayerSetting> SaveManager::PlayerSettingData = std::make_shared<PlayerSetting>();

namespace {

// A record's key field, and through a fresh record its preference key: the key is written once,
// as the field's default.
std::string& KeyField(PlayerProgress& record) {
    return record.SaveName;
}
std::string& KeyField(PlayerUpgrades& record) {
    return record.SaveName;
}
std::string& KeyField(PlayerInventory& record) {
    return record.SaveName;
}
std::string& KeyField(PlayerSetting& record) {
    return record.SaveString;
}

template <class Record>
std::string StoreKey() {
    Record fresh;
    return KeyField(fresh);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The members of stored text that parse, as one object; the names of those that do not go to
// `unread`. False when the text is no object at all.
bool ReadMembers(const std::string& text, nlohmann::json& object, std::vector<std::string>& unread,
                 std::string& why) {
    std::vector<Json::Member> members;
    if (!Json::SplitObject(text, members, &why)) return false;
    object = nlohmann::json::object();
    for (const Json::Member& member : members) {
        nlohmann::json value;
        if (member.keyRead && Json::Parse(member.valueText, value)) {
            object[member.key] = std::move(value);
        } else {
            unread.push_back(member.keyRead ? member.key : Json::Excerpt(member.keyText, 40));
        }
    }
    return true;
}

template <class Record>
void Save(const std::shared_ptr<Record>& held);

// Damaged stored text is copied aside first; only then does the repaired record replace it.
template <class Record>
void RepairStored(const std::shared_ptr<Record>& held, const std::string& key,
                  const std::string& reason) {
    if (PlayerPrefs::KeepAside(key, reason)) Save(held);
}

template <class Record>
void Load(std::shared_ptr<Record>& held) {
    const std::string key = StoreKey<Record>();
    const std::string text = PlayerPrefs::GetString(key);
    if (text.empty()) return;

    nlohmann::json object;
    std::vector<std::string> unread;
    std::string why;
    if (!ReadMembers(text, object, unread, why)) {
        Debug::LogError("SaveManager: the stored \"" + key + "\" is not a record (" + why +
                        "): " + Json::Excerpt(text) + "; keeping the record in memory");
        RepairStored(held, key, "not a record");
        return;
    }
    auto fresh = std::make_shared<Record>();
    Json::ReadEachField(object, *fresh, unread);
    std::string& name = KeyField(*fresh);
    if (name != key) {
        unread.push_back("the key field, which names " + Json::Excerpt(name, 40));
        name = key;  // saved under its own key, whatever the text says
    }
    held = std::move(fresh);
    if (unread.empty()) return;
    Debug::LogError("SaveManager: the stored \"" + key + "\" has members that do not read (" +
                    JoinNames(unread) + "): " + Json::Excerpt(text) +
                    "; they take their defaults and the rest is kept");
    RepairStored(held, key, "members that do not read: " + JoinNames(unread));
}

// A float that is not finite is written as null, which no load takes back. Such a member keeps
// what is stored for it (else its default) rather than costing the whole record.
template <class Record>
void KeepFiniteNumbers(nlohmann::ordered_json& json, const std::string& key) {
    bool any = false;
    for (const auto& member : json)
        any = any || member.is_null();
    if (!any) return;
    nlohmann::json stored;
    std::vector<std::string> ignored;
    std::string why;
    const bool haveStored = ReadMembers(PlayerPrefs::GetString(key), stored, ignored, why);
    const nlohmann::ordered_json defaults = Json::ToValue(Record());
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it->is_null()) continue;
        float number = 0.0f;
        const bool keep = haveStored && Json::TryGet(stored, it.key(), number);
        const auto fallback = defaults.find(it.key());
        if (keep) {
            *it = Json::ToValue(number);
        } else if (fallback != defaults.end()) {
            *it = *fallback;
        }
        Debug::LogError("SaveManager: \"" + key + "\"." + it.key() +
                        " is not a finite number; it keeps its " +
                        (keep ? "stored value " : "default ") + Json::Dump(*it));
    }
}

template <class Record>
void Save(const std::shared_ptr<Record>& held) {
    const std::string key = StoreKey<Record>();
    KeyField(*held) = key;
    nlohmann::ordered_json json = Json::ToValue(*held);
    KeepFiniteNumbers<Record>(json, key);
    const std::string text = Json::Dump(json);
    Json::FromJson(text, *held);  // the record in memory is what is stored
    PlayerPrefs::SetString(key, text);
}

}  // namespace

void SaveManager::LoadPlayerProgress() {
    Load(PlayerProgressData);
}
void SaveManager::SavePlayerProgress() {
    Save(PlayerProgressData);
}
void SaveManager::LoadPlayerUpgrades() {
    Load(PlayerUpgradeData);
}
void SaveManager::SavePlayerUpgrades() {
    Save(PlayerUpgradeData);
}
void SaveManager::LoadPlayerInventory() {
    Load(PlayerInventoryData);
}
void SaveManager::SavePlayerInventory() {
    Save(PlayerInventoryData);
}
void SaveManager::LoadPlayerSetting() {
    Load(PlayerSettingData);
}
void SaveManager::SavePlayerSetting() {
    Save(PlayerSettingData);
}

void SaveManager::ResetToDefaults() {
    PlayerProgressData = std::make_shared<PlayerProgress>();
    PlayerUpgradeData = std::make_shared<PlayerUpgrades>();
    PlayerInventoryData = std::make_shared<PlayerInventory>();
    PlayerSettingData = std::make_shared<PlayerSetting>();
}

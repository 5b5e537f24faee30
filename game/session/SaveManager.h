#pragma once
// The four saved records, held for the whole process and written to the preference store as JSON,
// one record per key. Saving is explicit: changing a record in memory does not store it.
//
// A load replaces the held record with a freshly parsed one (it never merges). Stored text that is
// missing or empty keeps the record as it is. Stored text that does not parse, or has a field of
// the wrong type, also keeps it and logs an error naming the key; the damaged text stays in the
// store until that record is next saved, so nothing is lost by reading it. A field missing from
// otherwise valid text takes its default.
#include <memory>

#include "game/session/PlayerInventory.h"
#include "game/session/PlayerProgress.h"
#include "game/session/PlayerSetting.h"
#include "game/session/PlayerUpgrades.h"

class SaveManager {
public:
    static std::shared_ptr<PlayerProgress> PlayerProgressData;
    static std::shared_ptr<PlayerUpgrades> PlayerUpgradeData;
    static std::shared_ptr<PlayerInventory> PlayerInventoryData;
    static std::shared_ptr<PlayerSetting> PlayerSettingData;

    static void LoadPlayerProgress();
    static void SavePlayerProgress();
    static void LoadPlayerUpgrades();
    static void SavePlayerUpgrades();
    static void LoadPlayerInventory();
    static void SavePlayerInventory();
    static void LoadPlayerSetting();
    static void SavePlayerSetting();

    // Back to fresh-install defaults in memory (tests; the store is not touched).
    static void ResetToDefaults();
};

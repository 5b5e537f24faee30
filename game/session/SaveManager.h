#pragma once
// The four saved records, held for the whole process and written to the preference store as JSON,
// one record per key. Saving is explicit: changing a record in memory does not store it.
//
// Each record lives under its own fixed key (its key field's default), whatever its key field was
// set to or read as; a save sets the field back to that key.
//
// A load replaces the held record with a freshly read one (it never merges). Stored text that is
// missing or empty keeps the record as it is. Otherwise every member that reads is taken (a
// whole-number real reads into an integer field), and a member missing from the text takes its
// default. When anything in the text does not read (a member of the wrong form, a key field
// naming another key, text that is no record at all, which keeps the record in memory), an error
// is logged quoting the start of the text, the text is copied aside next to the store
// (PlayerPrefs::KeepAside), and only then is the record as read saved over it. When no copy can be
// made, the damaged text stays stored until the record is next saved.
//
// A save never writes a number that is not finite: such a member keeps its stored value (else its
// default), with an error.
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

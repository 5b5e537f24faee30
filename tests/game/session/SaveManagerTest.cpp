#include <gtest/gtest.h>

#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/PlayerPrefs.h"

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SaveManager::ResetToDefaults(); }
    void TearDown() override { SaveManager::ResetToDefaults(); }
    EngineHarness h;
};

TEST_F(SaveManagerTest, FreshInstallHasTheDefaultsAndStoresTheExactText) {
    SaveManager::LoadPlayerProgress();
    SaveManager::LoadPlayerUpgrades();
    SaveManager::LoadPlayerInventory();
    SaveManager::LoadPlayerSetting();
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 1);
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 1);
    EXPECT_EQ(SaveManager::PlayerUpgradeData->UnitUpgradeLevel, 0);
    EXPECT_EQ(SaveManager::PlayerUpgradeData->IncomeUpgradeLevel, 0);
    EXPECT_EQ(SaveManager::PlayerUpgradeData->CurrentColor, 5);
    EXPECT_EQ(SaveManager::PlayerInventoryData->Coin, 0.0f);
    EXPECT_TRUE(SaveManager::PlayerSettingData->IsMusicOn &&
                SaveManager::PlayerSettingData->IsSoundOn &&
                SaveManager::PlayerSettingData->IsVibrationOn);

    SaveManager::SavePlayerProgress();
    SaveManager::SavePlayerUpgrades();
    SaveManager::SavePlayerInventory();
    SaveManager::SavePlayerSetting();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProgress"),
              R"({"SaveName":"PlayerProgress","UnlockedLevel":1,"TimePlayedPerLevel":1})");
    EXPECT_EQ(
        PlayerPrefs::GetString("PlayerUpgrades"),
        R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":0,"IncomeUpgradeLevel":0,"CurrentColor":5})");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerInventory"),
              R"({"SaveName":"PlayerInventory","Coin":0.0})");
    EXPECT_EQ(
        PlayerPrefs::GetString("PlayerSetting"),
        R"({"SaveString":"PlayerSetting","IsMusicOn":true,"IsSoundOn":true,"IsVibrationOn":true})");
}

TEST_F(SaveManagerTest, LoadReplacesTheRecordAndSurvivesARestart) {
    PlayerPrefs::SetString(
        "PlayerProgress",
        R"({"SaveName":"PlayerProgress","UnlockedLevel":7,"TimePlayedPerLevel":3})");
    auto before = SaveManager::PlayerProgressData;
    SaveManager::LoadPlayerProgress();
    EXPECT_NE(SaveManager::PlayerProgressData, before) << "a load never merges into the old record";
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 7);
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 3);

    SaveManager::PlayerInventoryData->Coin = 12.5f;
    SaveManager::SavePlayerInventory();
    h.Restart();
    SaveManager::ResetToDefaults();
    SaveManager::LoadPlayerInventory();
    EXPECT_EQ(SaveManager::PlayerInventoryData->Coin, 12.5f);
}

TEST_F(SaveManagerTest, DamagedTextKeepsTheRecordAndStaysStoredUntilTheNextSave) {
    SaveManager::PlayerProgressData->UnlockedLevel = 9;
    struct Case {
        const char* text;
        bool keeps;  // the in-memory record stays as it was
        int level;   // UnlockedLevel afterwards
    };
    const Case cases[] = {
        {"", true, 9},                              // missing: nothing changes
        {"{not json", true, 9},                     // does not parse
        {R"({"UnlockedLevel":"seven"})", true, 9},  // wrong type
        {R"({"UnlockedLevel":7.5})", true, 9},      // a real number for an integer
        {R"([1,2,3])", true, 9},                    // not an object
        {R"({"UnlockedLevel":4})", false, 4},       // missing fields take defaults
    };
    for (const Case& c : cases) {
        SaveManager::PlayerProgressData->UnlockedLevel = 9;
        SaveManager::PlayerProgressData->TimePlayedPerLevel = 6;
        PlayerPrefs::SetString("PlayerProgress", c.text);
        h.ClearLog();
        SaveManager::LoadPlayerProgress();
        EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, c.level) << c.text;
        EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, c.keeps ? 6 : 1) << c.text;
        const bool damaged = c.keeps && c.text[0] != '\0';
        EXPECT_EQ(h.Logged("\"PlayerProgress\""), damaged) << c.text;
        EXPECT_EQ(PlayerPrefs::GetString("PlayerProgress"), c.text)
            << "a load never rewrites the store";
    }
}

}  // namespace

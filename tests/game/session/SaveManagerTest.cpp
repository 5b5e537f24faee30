/*
 * Checks how the player's records travel between memory and the preferences store: what a load
 * takes from stored text, what a save writes, and what happens when either side holds something
 * unusable. The records are static members of SaveManager while the store belongs to the harness,
 * so the two can be changed separately, and most tests set one side and check the other. Stored
 * text is compared character by character, which makes these tests the guard of the save format.
 * Damaged text takes a longer path: it is logged, copied to a file beside the store and then
 * replaced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Json.h"
#include "platform/core/PlayerPrefs.h"

namespace {

// The records outlive a single test, so they are reset on both sides of it. The harness is a
// member, so it exists before SetUp runs and is still there during TearDown.
class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SaveManager::ResetToDefaults(); }
    void TearDown() override { SaveManager::ResetToDefaults(); }

    // The dated copies next to the store.
    std::set<std::string> AsideFiles() const {
        // Full paths in a set, so a test can take one set before a load and another after it and
        // find the files that were added.
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(h.dataDir())) {
            if (entry.path().filename().string().starts_with("prefs.json.damaged-"))
                files.insert(entry.path().string());
        }
        return files;
    }
    static std::string ReadText(const std::string& path) {
        // Binary mode keeps the bytes as they were written, with no conversion of line ends.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    EngineHarness h;
};

// Loads from an empty store first and then saves what came of it, so the defaults and the format
// are pinned together. Field order, spacing and the 0.0 of a whole float are part of the expected
// text.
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
    // The settings record carries its key in SaveString, where the other three use SaveName.
    EXPECT_EQ(
        PlayerPrefs::GetString("PlayerSetting"),
        R"({"SaveString":"PlayerSetting","IsMusicOn":true,"IsSoundOn":true,"IsVibrationOn":true})");
}

TEST_F(SaveManagerTest, LoadReplacesTheRecordAndSurvivesARestart) {
    PlayerPrefs::SetString(
        "PlayerProgress",
        R"({"SaveName":"PlayerProgress","UnlockedLevel":7,"TimePlayedPerLevel":3})");
    // Kept so that a new record can be told from the old one by its address.
    auto before = SaveManager::PlayerProgressData;
    SaveManager::LoadPlayerProgress();
    EXPECT_NE(SaveManager::PlayerProgressData, before) << "a load never merges into the old record";
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 7);
    EXPECT_EQ(SaveManager::PlayerProgressData->TimePlayedPerLevel, 3);

    SaveManager::PlayerInventoryData->Coin = 12.5f;
    SaveManager::SavePlayerInventory();
    h.Restart();
    // A restart of the harness does not touch static records, so they are reset by hand. After
    // that, 12.5 can only have come from the store.
    SaveManager::ResetToDefaults();
    SaveManager::LoadPlayerInventory();
    EXPECT_EQ(SaveManager::PlayerInventoryData->Coin, 12.5f);
}

// Whatever reads is kept; damaged text is copied aside before the record as read replaces it.
TEST_F(SaveManagerTest, ARecordKeepsEveryFieldThatReadsAndItsDamagedTextIsKeptAside) {
    // Arrays nested 20000 deep, more than 40000 characters in all. The load must get through them,
    // keep the fields beside them and still call the text damaged.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string text;
        int level;     // UnlockedLevel afterwards
        int attempts;  // TimePlayedPerLevel afterwards
        bool damaged;  // logged, kept aside and replaced by the record as read
    };
    // A field that does not read falls back to 1 and leaves its neighbour alone: "7" is a string,
    // 7.5 is not whole, 1e400 is beyond a double and 2147483648 is one more than a 32-bit int
    // holds. A wrong name damages the text but costs no field.
    const Case cases[] = {
        {"", 9, 6, false},  // missing: nothing changes
        {R"({"SaveName":"PlayerProgress","UnlockedLevel":7,"TimePlayedPerLevel":3})", 7, 3, false},
        {R"({"UnlockedLevel":4})", 4, 1, false},  // a missing field takes its default
        {R"({"UnlockedLevel":7.0,"TimePlayedPerLevel":3e0})", 7, 3, false},  // whole reals
        {R"({"UnlockedLevel":"7","TimePlayedPerLevel":3})", 1, 3, true},
        {R"({"UnlockedLevel":7.5,"TimePlayedPerLevel":3})", 1, 3, true},
        {R"({"UnlockedLevel":1e400,"TimePlayedPerLevel":3})", 1, 3, true},
        {R"({"UnlockedLevel":7,"TimePlayedPerLevel":2147483648})", 7, 1, true},
        {R"({"SaveName":"Other","UnlockedLevel":7,"TimePlayedPerLevel":3})", 7, 3, true},
        {R"({"SaveName":"","UnlockedLevel":7,"TimePlayedPerLevel":3})", 7, 3, true},
        {R"({"UnlockedLevel":7,"TimePlayedPerLevel":3,"Extra":)" + deep + "}", 7, 3, true},
        {"{not json", 9, 6, true},  // nothing reads: the record in memory stays
        {"[1,2,3]", 9, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Json::Excerpt(c.text));
        // 9 and 6 appear in none of the texts and are not defaults, so a result of 9 and 6 can
        // only mean that the record in memory was left alone.
        SaveManager::PlayerProgressData->UnlockedLevel = 9;
        SaveManager::PlayerProgressData->TimePlayedPerLevel = 6;
        PlayerPrefs::SetString("PlayerProgress", c.text);
        // Cleared after the text is set, so the log checks below see this load only.
        h.ClearLog();
        const std::set<std::string> asideBefore = AsideFiles();
        SaveManager::LoadPlayerProgress();

        const PlayerProgress& p = *SaveManager::PlayerProgressData;
        EXPECT_EQ(p.UnlockedLevel, c.level);
        EXPECT_EQ(p.TimePlayedPerLevel, c.attempts);
        EXPECT_EQ(p.SaveName, "PlayerProgress");
        EXPECT_EQ(h.Logged("\"PlayerProgress\""), c.damaged);
        for (const EngineHarness::LogLine& line : h.log())
            EXPECT_LT(line.message.size(), 600u) << "quoted, never printed whole";
        std::vector<std::string> added;
        for (const std::string& file : AsideFiles()) {
            if (!asideBefore.contains(file)) added.push_back(file);
        }
        // An assertion that stops the test, since added[0] is read next.
        ASSERT_EQ(added.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            nlohmann::json copy;
            ASSERT_TRUE(Json::Parse(ReadText(added[0]), copy));
            // The copy holds the raw text as a JSON string under its key, so even text that is not
            // JSON itself comes back unchanged.
            EXPECT_EQ(copy, (nlohmann::json{{"PlayerProgress", c.text}}));
            // The store now holds the record as read. The text with "7" becomes level 1 and
            // attempts 3, and "{not json" becomes the 9 and 6 from memory.
            EXPECT_EQ(PlayerPrefs::GetString("PlayerProgress"),
                      R"({"SaveName":"PlayerProgress","UnlockedLevel":)" + std::to_string(c.level) +
                          R"(,"TimePlayedPerLevel":)" + std::to_string(c.attempts) + "}");
        } else {
            // The text with only UnlockedLevel stays as it is: the default for the missing field
            // is filled in memory and not in the store.
            EXPECT_EQ(PlayerPrefs::GetString("PlayerProgress"), c.text)
                << "good text is never rewritten by a load";
        }
    }
}

// The name inside a record is data and does not choose the key. Both directions are checked: a
// save under a changed name and a load over one, each of which puts the right name back.
TEST_F(SaveManagerTest, EachRecordIsSavedAndLoadedUnderItsOwnKey) {
    SaveManager::PlayerProgressData->SaveName = "Other";
    SaveManager::PlayerProgressData->UnlockedLevel = 12;
    SaveManager::SavePlayerProgress();
    EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
    EXPECT_EQ(PlayerPrefs::GetString("PlayerProgress"),
              R"({"SaveName":"PlayerProgress","UnlockedLevel":12,"TimePlayedPerLevel":1})");
    EXPECT_EQ(SaveManager::PlayerProgressData->SaveName, "PlayerProgress");

    PlayerPrefs::SetString(
        "PlayerSetting",
        R"({"SaveString":"PlayerSetting","IsMusicOn":false,"IsSoundOn":true,"IsVibrationOn":true})");
    SaveManager::PlayerSettingData->SaveString = "Elsewhere";
    SaveManager::LoadPlayerSetting();
    EXPECT_FALSE(SaveManager::PlayerSettingData->IsMusicOn);
    EXPECT_EQ(SaveManager::PlayerSettingData->SaveString, "PlayerSetting");
}

// JSON has no notation for infinity or NaN, so a save that meets one keeps the last stored record
// and brings memory back to it.
TEST_F(SaveManagerTest, ANumberThatIsNotFiniteIsNeverWritten) {
    SaveManager::PlayerInventoryData->Coin = 12.5f;
    SaveManager::SavePlayerInventory();
    for (float bad :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SaveManager::PlayerInventoryData->Coin = bad;
        // Cleared in each round, so the message from infinity cannot pass for the one from NaN.
        h.ClearLog();
        SaveManager::SavePlayerInventory();
        EXPECT_EQ(PlayerPrefs::GetString("PlayerInventory"),
                  R"({"SaveName":"PlayerInventory","Coin":12.5})");
        EXPECT_EQ(SaveManager::PlayerInventoryData->Coin, 12.5f) << "memory is what is stored";
        EXPECT_TRUE(h.Logged("Coin is not a finite number"));
    }
    // With the key gone there is no stored value to go back to, which leaves the default of 0.
    PlayerPrefs::DeleteKey("PlayerInventory");
    SaveManager::PlayerInventoryData->Coin = -std::numeric_limits<float>::infinity();
    SaveManager::SavePlayerInventory();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerInventory"),
              R"({"SaveName":"PlayerInventory","Coin":0.0})")
        << "nothing stored: the default";
}

}  // namespace

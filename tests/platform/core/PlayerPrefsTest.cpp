#include "platform/core/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        UseFolder(root_ / "data");
        consoleWas_ = Debug::consoleOutput();
        Debug::SetConsoleOutput(false);
        Application::logMessageReceived.AddListener(listener_);
    }

    void TearDown() override {
        Application::logMessageReceived.RemoveListener(listener_);
        Debug::SetConsoleOutput(consoleWas_);
        PlayerPrefs::Reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
        Application::Reset();
    }

    void UseFolder(const fs::path& folder) {
        folder_ = folder;
        Application::SetPersistentDataPath(folder.string());
        PlayerPrefs::Reset();
    }

    // Simulates the next run of the game: nothing in memory, everything from disk.
    static void Relaunch() { PlayerPrefs::Reset(); }

    fs::path prefsFile() const { return folder_ / "prefs.json"; }

    bool Logged(const std::string& part) const {
        for (const std::string& line : errors_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
    fs::path folder_;
    std::vector<std::string> errors_;
    bool consoleWas_ = true;
    Callback<const std::string&, const std::string&, LogType> listener_ =
        [this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors_.push_back(message);
        };
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveAFreshLoadFromDisk) {
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PlayerPrefs::SetFloat("whole", 3.0f);
    PlayerPrefs::SetString("name", "Stick \"folk\" \xC3\xA9\n");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::Save();
    Relaunch();

    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetFloat("whole", -1.0f), 3.0f);  // still a float, not an int
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Stick \"folk\" \xC3\xA9\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, FileIsOneSortedObjectOfPlainValues) {
    PlayerPrefs::SetString("zeta", "last");
    PlayerPrefs::SetFloat("alpha", 12.5f);
    PlayerPrefs::SetFloat("beta", 1.0f);
    PlayerPrefs::SetInt("gamma", -3);
    PlayerPrefs::Save();

    const std::string text = ReadFile(prefsFile());
    nlohmann::json file;
    ASSERT_TRUE(Json::Parse(text, file));
    EXPECT_EQ(Json::Dump(file), R"({"alpha":12.5,"beta":1.0,"gamma":-3,"zeta":"last"})");
    EXPECT_TRUE(file["beta"].is_number_float());
    EXPECT_TRUE(file["gamma"].is_number_integer());
    EXPECT_LT(text.find("alpha"), text.find("beta"));
    EXPECT_LT(text.find("gamma"), text.find("zeta"));
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"prefs.json"});  // no temporary left
}

TEST_F(PlayerPrefsTest, GettersAnswerTheirDefaultForMissingKeysAndOtherTypes) {
    EXPECT_EQ(PlayerPrefs::GetInt("nothing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("nothing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("nothing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("nothing"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("nothing"));

    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetFloat("f", 1.0f);
    PlayerPrefs::SetString("s", "1");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);

    PlayerPrefs::SetFloat("i", 2.5f);  // a key takes the type of its last Set
    EXPECT_EQ(PlayerPrefs::GetFloat("i"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletionsAreSavedToo) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never there");
    PlayerPrefs::Save();
    Relaunch();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Relaunch();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    nlohmann::json file;
    ASSERT_TRUE(Json::Parse(ReadFile(prefsFile()), file));
    EXPECT_EQ(file, nlohmann::json::object());
}

// The file is removed behind the store's back so that any write would show.
TEST_F(PlayerPrefsTest, SaveWritesOnlyAfterAChange) {
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(prefsFile()));

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("f", 0.0f);
    PlayerPrefs::Save();
    ASSERT_TRUE(fs::exists(prefsFile()));
    fs::remove(prefsFile());

    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 1);  // same value
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::Save();
    EXPECT_FALSE(fs::exists(prefsFile()));

    PlayerPrefs::SetFloat("f", -0.0f);  // a different float, though it compares equal
    PlayerPrefs::Save();
    EXPECT_TRUE(fs::exists(prefsFile()));

    Relaunch();
    PlayerPrefs::GetInt("a");
    fs::remove(prefsFile());
    PlayerPrefs::Save();  // loaded, unchanged
    EXPECT_FALSE(fs::exists(prefsFile()));
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsValuesLogsAndRetries) {
    const fs::path blocker = root_ / "blocker";
    WriteFile(blocker, "a file where a folder should be");
    UseFolder(blocker / "data");
    PlayerPrefs::SetInt("coins", 250);
    errors_.clear();

    PlayerPrefs::Save();
    EXPECT_TRUE(Logged("could not save")) << (errors_.empty() ? "" : errors_.back());
    EXPECT_TRUE(Logged((blocker / "data" / "prefs.json").string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);

    fs::remove(blocker);
    PlayerPrefs::Save();  // nothing changed since, but the last write failed
    ASSERT_TRUE(fs::exists(prefsFile()));
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
}

TEST_F(PlayerPrefsTest, RefusesNonFiniteFloats) {
    PlayerPrefs::SetFloat("speed", 2.0f);
    PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("other", std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 2.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    EXPECT_TRUE(Logged("'speed'"));
    EXPECT_TRUE(Logged("'other'"));
}

TEST_F(PlayerPrefsTest, ReadsValuesWrittenByHand) {
    fs::create_directories(folder_);
    WriteFile(prefsFile(),
              R"({"i": 2147483647, "u": 0, "f": 2.5, "e": 1e3, "whole": 2, "s": "x"})");
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetInt("u", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("e"), 1000.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("whole"), 2);  // no decimal point: an int
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string contents[] = {
        "",
        "{\"a\": 1",
        "[1, 2]",
        "\"text\"",
        R"({"a": true})",
        R"({"a": null})",
        R"({"a": [1]})",
        R"({"a": {"b": 1}})",
        R"({"a": 2147483648})",
        R"({"a": -2147483649})",
        R"({"a": 1e39})",
        "{\"a\": \"\xFF\"}",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteFile(prefsFile(), content);
        errors_.clear();
        Relaunch();

        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        const std::vector<std::string> names = FileNames(folder_);
        ASSERT_EQ(names.size(), 1u);
        const std::string& aside = names[0];
        ASSERT_EQ(aside.rfind("prefs.json.damaged-", 0), 0u) << aside;
        const std::string stamp = aside.substr(std::string("prefs.json.damaged-").size());
        EXPECT_EQ(stamp.size(), 15u);
        EXPECT_EQ(stamp.find_first_not_of("0123456789-"), std::string::npos);
        EXPECT_EQ(stamp[8], '-');
        EXPECT_EQ(ReadFile(folder_ / aside), content);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(prefsFile().string()), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find((folder_ / aside).string()), std::string::npos) << errors_[0];

        // The store works normally afterwards, and the damaged copy is left alone.
        PlayerPrefs::SetInt("a", 3);
        PlayerPrefs::Save();
        Relaunch();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
        EXPECT_EQ(ReadFile(folder_ / aside), content);
    }
}

TEST_F(PlayerPrefsTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::create_directories(folder_);
    for (const char* content : {"first", "second", "third"}) {
        WriteFile(prefsFile(), content);
        Relaunch();
        PlayerPrefs::HasKey("x");
    }
    std::vector<std::string> kept;
    for (const std::string& name : FileNames(folder_))
        kept.push_back(ReadFile(folder_ / name));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

// Crash reporters listen to the log; one that reads a preference while the damaged file is being
// reported must not lock up.
TEST_F(PlayerPrefsTest, LogListenersMayUsePlayerPrefs) {
    fs::create_directories(folder_);
    WriteFile(prefsFile(), "not json");
    int seen = -1;
    Callback<const std::string&, const std::string&, LogType> reader =
        [&seen](const std::string&, const std::string&, LogType) {
            seen = PlayerPrefs::GetInt("a", 7);
        };
    Application::logMessageReceived.AddListener(reader);
    Relaunch();
    PlayerPrefs::HasKey("a");
    Application::logMessageReceived.RemoveListener(reader);
    EXPECT_EQ(seen, 7);
}

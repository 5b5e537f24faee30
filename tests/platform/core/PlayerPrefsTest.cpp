/*
 * Runs the preference store against real files in a fresh temporary folder for each test. Set
 * calls change memory, Save brings them to prefs.json, and Relaunch empties the memory so that the
 * next access loads from disk again. Content the store cannot use is expected in a separate
 * prefs.json.damaged- file with one logged error, while a file it cannot read, or a folder locked
 * by another holder, has to stay untouched. The fixture listens to the application log and sorts
 * errors and warnings into lists that the tests inspect.
 */
#include "platform/core/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/internal/PrefsFile.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as they are for comparison. A file that cannot be opened
// reads as empty text, the same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary and closes at the end of the statement, so the content is there for
// whoever opens the file next. The folder must already exist.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The folder's files, without the lock file that the store keeps there.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != detail::DataFolderLock::kFileName)
            names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted to make the result
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> AsideNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FileNames(folder)) {
        if (name.starts_with("prefs.json.damaged-")) names.push_back(name);
    }
    return names;
}

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // mkdtemp replaces the X characters in place and therefore needs a writable buffer, which
        // data() of a non-const string provides.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // This subfolder does not exist yet. The store has to create it when it saves, and a test
        // that places files by hand creates it first.
        UseFolder(root_ / "data");
        consoleWas_ = Debug::consoleOutput();
        Debug::SetConsoleOutput(false);
        Application::logMessageReceived.AddListener(listener_);
    }

    void TearDown() override {
        // The listener captures this, so it must leave the application's event before the fixture
        // is destroyed.
        Application::logMessageReceived.RemoveListener(listener_);
        Debug::SetConsoleOutput(consoleWas_);
        // Lets go of the loaded values and of the folder's lock before the folder is deleted.
        PlayerPrefs::Reset();
        // With an error code, a failed removal is reported there and does not throw out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
        Application::Reset();
    }

    void UseFolder(const fs::path& folder) {
        folder_ = folder;
        // The path changes before the reset, so the load that follows the reset already looks in
        // the new folder.
        Application::SetPersistentDataPath(folder.string());
        PlayerPrefs::Reset();
    }

    // Simulates the next run of the game: nothing in memory, everything from disk.
    static void Relaunch() { PlayerPrefs::Reset(); }

    fs::path prefsFile() const { return folder_ / "prefs.json"; }

    // Searches the errors only; warnings are kept in a list of their own.
    bool Logged(const std::string& part) const {
        for (const std::string& line : errors_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root_;
    fs::path folder_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    bool consoleWas_ = true;
    Callback<const std::string&, const std::string&, LogType> listener_ =
        [this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors_.push_back(message);
            if (type == LogType::Warning) warnings_.push_back(message);
        };
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveAFreshLoadFromDisk) {
    PlayerPrefs::SetInt("level", 12);
    // The ends of the ranges are where a detour through text loses values: the smallest int here,
    // and below the smallest subnormal float, which a short decimal form would round away.
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    PlayerPrefs::SetFloat("whole", 3.0f);
    // Quotes and a newline need escaping in JSON, and the two-byte UTF-8 character must come back
    // as the same bytes.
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
    // The whole number 1.0 keeps its decimal point, which is what tells a float from an int at the
    // next load.
    EXPECT_EQ(Json::Dump(file), R"({"alpha":12.5,"beta":1.0,"gamma":-3,"zeta":"last"})");
    EXPECT_TRUE(file["beta"].is_number_float());
    EXPECT_TRUE(file["gamma"].is_number_integer());
    // The parsed object sorts its keys by itself, so the order in the file can only be checked on
    // the raw text.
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
    // Nothing is converted between types: the int 1 asked for as a float gives the default -1, not
    // 1.0.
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
    // Deleting everything leaves a file with an empty object in it and does not remove the file.
    EXPECT_EQ(file, nlohmann::json::object());
}

// The file is removed behind the store's back so that any write would show.
TEST_F(PlayerPrefsTest, SaveWritesOnlyAfterAChange) {
    PlayerPrefs::Save();
    // Nothing has been set, so even the first Save creates no file.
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
    // This read makes the store load the file, so the Save below runs with values in memory that
    // came from disk.
    PlayerPrefs::GetInt("a");
    fs::remove(prefsFile());
    PlayerPrefs::Save();  // loaded, unchanged
    EXPECT_FALSE(fs::exists(prefsFile()));
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsValuesLogsAndRetries) {
    // A plain file sits where a folder is needed, so the data folder cannot be created. Unlike
    // missing permissions, this stops root as well.
    const fs::path blocker = root_ / "blocker";
    WriteFile(blocker, "a file where a folder should be");
    UseFolder(blocker / "data");
    PlayerPrefs::SetInt("coins", 250);
    // Drops anything logged up to here, so the count of one below covers the saves alone.
    errors_.clear();

    PlayerPrefs::Save();
    EXPECT_TRUE(Logged("could not save")) << (errors_.empty() ? "" : errors_.back());
    EXPECT_TRUE(Logged((blocker / "data" / "prefs.json").string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
    PlayerPrefs::SetInt("coins", 300);
    PlayerPrefs::Save();
    PlayerPrefs::Save();
    EXPECT_EQ(errors_.size(), 1u) << "one line for a run of failures";

    fs::remove(blocker);
    PlayerPrefs::Save();  // nothing changed since, but the last write failed
    ASSERT_TRUE(fs::exists(prefsFile()));
    Relaunch();
    // The value set between the failed saves is the one that arrives, not the 250 of the first
    // attempt.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
}

TEST_F(PlayerPrefsTest, RefusesNonFiniteFloats) {
    PlayerPrefs::SetFloat("speed", 2.0f);
    // JSON has no way to write NaN or infinity. A refused value leaves the key as it was, so speed
    // keeps 2.0 and other is never created.
    PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("other", std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 2.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
    EXPECT_TRUE(Logged("'speed'"));
    EXPECT_TRUE(Logged("'other'"));
}

TEST_F(PlayerPrefsTest, ReadsValuesWrittenByHand) {
    fs::create_directories(folder_);
    // Covers the largest int, and 1e3, where the exponent makes the number a float even without a
    // decimal point.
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

TEST_F(PlayerPrefsTest, AFileThatIsNoObjectIsKeptAsideWholeAndTheStoreStartsEmpty) {
    // None of these is one complete object: nothing at all, an object cut short, other JSON types,
    // two objects in a row, binary data and 3 MiB of braces. The binary text is given its length
    // of 17 because it contains zero bytes, which would otherwise end it early.
    const std::string contents[] = {
        "",
        "{\"a\": 1",
        "[1, 2]",
        "\"text\"",
        "{\"a\": 1} {\"b\": 2}",
        std::string("\x7f"
                    "ELF\x02\x01\x00\x00garbage\xff\xfe",
                    17),
        std::string(3u << 20, '{'),  // larger than any store: not read at all
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(Json::Excerpt(content));
        // Each round starts with an empty folder, so the single file found afterwards must be the
        // one set aside.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteFile(prefsFile(), content);
        errors_.clear();
        Relaunch();

        // Loading happens at the first access after a relaunch, so this call is the one that meets
        // the bad file and moves it.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        const std::vector<std::string> names = FileNames(folder_);
        ASSERT_EQ(names.size(), 1u);
        const std::string& aside = names[0];
        ASSERT_EQ(aside.rfind("prefs.json.damaged-", 0), 0u) << aside;
        const std::string stamp = aside.substr(std::string("prefs.json.damaged-").size());
        // Eight digits, a hyphen at index 8 and six more digits make up the 15 characters.
        EXPECT_EQ(stamp.size(), 15u);
        EXPECT_EQ(stamp.find_first_not_of("0123456789-"), std::string::npos);
        EXPECT_EQ(stamp[8], '-');
        EXPECT_EQ(ReadFile(folder_ / aside), content);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(prefsFile().string()), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find((folder_ / aside).string()), std::string::npos) << errors_[0];
        // Holds for the 3 MiB content too, so the message cannot contain the file's text in full.
        EXPECT_LT(errors_[0].size(), 400u);

        // The store works normally afterwards, and the damaged copy is left alone.
        PlayerPrefs::SetInt("a", 3);
        PlayerPrefs::Save();
        Relaunch();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
        EXPECT_EQ(ReadFile(folder_ / aside), content);
    }
}

// One value the store cannot hold costs only itself: the rest is read, the value is copied aside
// as it was written and leaves prefs.json with the next write.
TEST_F(PlayerPrefsTest, UnreadableValuesAreKeptAsideAndEverythingElseIsRead) {
    // Balanced brackets, but 20000 levels deep, where a reader that recurses once per level could
    // run out of stack.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // 2147483648 and -2147483649 are each one past the int range. 1e39 exceeds the largest float,
    // about 3.4e38, but fits a double, while 1e400 is too large even for that. The byte FF cannot
    // occur in valid UTF-8.
    const std::string values[] = {
        "true",       "null", "[1]",   R"({"b": 1})", "2147483648", "-2147483649",
        "3000000000", "1e39", "1e400", "-1e400",      "\"\xFF\"",   deep,
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(Json::Excerpt(value));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const std::string member = "\"a\": " + value;
        // The bad member stands between good ones, so the reader has to find exactly where it ends
        // to get at the values after it.
        WriteFile(prefsFile(), "{\"before\": 7, " + member + ", \"after\": \"x\", \"f\": 2.5}");
        errors_.clear();
        Relaunch();

        EXPECT_EQ(PlayerPrefs::GetInt("before"), 7);
        EXPECT_EQ(PlayerPrefs::GetString("after"), "x");
        EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        const std::vector<std::string> aside = AsideNames(folder_);
        ASSERT_EQ(aside.size(), 1u);
        // The copy is the original text in braces and not a value parsed and written again: for
        // 1e400 it holds {"a": 1e400}, a number that parsing could not have kept.
        EXPECT_EQ(ReadFile(folder_ / aside[0]), "{" + member + "}\n");
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("'a'"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find((folder_ / aside[0]).string()), std::string::npos);
        EXPECT_LT(errors_[0].size(), 400u) << "a bad value is quoted, never printed whole";

        // The next write leaves the value out; the copy stays.
        PlayerPrefs::Save();
        // No value was set since the load, so the Save above wrote only because the bad member had
        // been dropped.
        nlohmann::json file;
        ASSERT_TRUE(Json::Parse(ReadFile(prefsFile()), file));
        EXPECT_EQ(Json::Dump(file), R"({"after":"x","before":7,"f":2.5})");
        Relaunch();
        EXPECT_EQ(PlayerPrefs::GetInt("before"), 7);
        EXPECT_EQ(AsideNames(folder_).size(), 1u) << "set aside once, not at every start";
    }
}

// Whatever is there was not read, so it is not known to be damaged: it stays exactly as it is,
// and the store runs on defaults without writing over it. Opening must not wait on a FIFO.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    // One obstacle: make puts it at the path it is given, and reason is the text by which the
    // logged error must name it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
        {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a character device"},
        {"loop of links", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
        {"no permission",
         [](const fs::path& p) {
             // The content has to be written while the file is still writable. It does hold the
             // key a, yet HasKey must answer false below.
             WriteFile(p, R"({"a": 1})");
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no permission" && ::geteuid() == 0) continue;  // root reads it
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.make(prefsFile());
        // Looks at the link itself; plain status would follow it to the device, or fail on the
        // loop.
        const fs::file_status before = fs::symlink_status(prefsFile());
        errors_.clear();
        Relaunch();

        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("left as it is"), std::string::npos) << errors_[0];
        EXPECT_FALSE(PlayerPrefs::isSaving());

        PlayerPrefs::SetInt("a", 5);
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 5) << "the game runs on in memory";
        // A save that moved a new file into place would have turned the FIFO, folder or link into
        // a regular file.
        EXPECT_EQ(fs::symlink_status(prefsFile()).type(), before.type());
        // No copy was set aside and no temporary was left beside it either.
        EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"prefs.json"});
    }
}

TEST_F(PlayerPrefsTest, ASecondInstanceReadsTheFolderButNeverWritesToIt) {
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::Save();
    const std::string stored = ReadFile(prefsFile());

    detail::DataFolderLock first;  // another game holding the folder
    // The store took the lock while saving above, so a second taker is turned away even within the
    // same process. After the relaunch the same call succeeds.
    EXPECT_EQ(first.Take(folder_), detail::DataFolderLock::Result::HeldElsewhere);
    Relaunch();  // lets go of the store's own lock
    ASSERT_EQ(first.Take(folder_), detail::DataFolderLock::Result::Held);
    warnings_.clear();

    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("another instance"), std::string::npos) << warnings_[0];
    EXPECT_FALSE(PlayerPrefs::isSaving());
    PlayerPrefs::SetInt("level", 9);
    PlayerPrefs::Save();
    // Setting a value aside would create a file in the folder, so without the lock it is refused
    // like any other write.
    EXPECT_FALSE(PlayerPrefs::KeepAside("level", "a test"));
    EXPECT_EQ(ReadFile(prefsFile()), stored);
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(warnings_.size(), 1u) << "said once";

    // With the lock free again, the load after the relaunch can take it and saving is back on.
    first.Release();
    Relaunch();
    EXPECT_TRUE(PlayerPrefs::isSaving());
    PlayerPrefs::SetInt("level", 9);
    PlayerPrefs::Save();
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
}

TEST_F(PlayerPrefsTest, TemporariesOfKilledWritersAreClearedAndOnlyOurOwnIsWritten) {
    fs::create_directories(folder_);
    // Leftovers of both name forms, with and without a number at the end, must be gone after the
    // next save.
    WriteFile(folder_ / "prefs.json.tmp", "left by an older game");
    WriteFile(folder_ / "prefs.json.tmp-99999", "left by a killed one");
    Relaunch();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(FileNames(folder_), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, KeepAsideCopiesOneValueIntoADatedStore) {
    // The value is itself JSON text. The copy must keep it as a string with escaped quotes and not
    // unfold it into a nested object.
    PlayerPrefs::SetString("PlayerProgress", "{\"UnlockedLevel\":\"seven\"}");
    PlayerPrefs::SetInt("other", 3);
    EXPECT_TRUE(PlayerPrefs::KeepAside("PlayerProgress", "a test's reason"));
    // A missing key gives false and leaves neither a file nor an error behind, as the counts of
    // one below show.
    EXPECT_FALSE(PlayerPrefs::KeepAside("missing", "nothing to keep"));
    const std::vector<std::string> aside = AsideNames(folder_);
    ASSERT_EQ(aside.size(), 1u);
    nlohmann::json copy;
    ASSERT_TRUE(Json::Parse(ReadFile(folder_ / aside[0]), copy));
    EXPECT_EQ(copy, (nlohmann::json{{"PlayerProgress", "{\"UnlockedLevel\":\"seven\"}"}}));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("a test's reason"), std::string::npos);
    EXPECT_NE(errors_[0].find((folder_ / aside[0]).string()), std::string::npos);
}

TEST_F(PlayerPrefsTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::create_directories(folder_);
    // None of the three texts is JSON, so each round sets one file aside. The rounds follow so
    // quickly that their stamps can be equal, and the store still has to find a name that is free.
    for (const char* content : {"first", "second", "third"}) {
        WriteFile(prefsFile(), content);
        Relaunch();
        // The answer does not matter; the call is there to trigger the load.
        PlayerPrefs::HasKey("x");
    }
    // Compares contents, because the names depend on the time of the run.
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
    // Tells a listener that was never called, -1, from one that was answered with the default 7.
    int seen = -1;
    Callback<const std::string&, const std::string&, LogType> reader =
        [&seen](const std::string&, const std::string&, LogType) {
            // Calls back into the store while its own load is still reporting the damage, so the
            // load must not hold anything this read would wait for, and the store must already
            // answer as an empty one.
            seen = PlayerPrefs::GetInt("a", 7);
        };
    Application::logMessageReceived.AddListener(reader);
    Relaunch();
    PlayerPrefs::HasKey("a");
    // The listener holds a reference to the local seen and must be gone from the event before the
    // test returns.
    Application::logMessageReceived.RemoveListener(reader);
    EXPECT_EQ(seen, 7);
}

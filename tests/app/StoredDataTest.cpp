// Stored data a phone can end up holding, and damaged files, tried as a player would: the game
// binary started on a data folder of the test's own, then a won stage in the same folder. Whatever
// is there, the game starts (no crash, no hang) on a sane stage, keeps everything it can read,
// keeps aside what it cannot before anything overwrites it, and never writes over what it could not
// read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Json.h"
#include "platform/core/TextFile.h"
#include "platform/core/internal/PrefsFile.h"
#include "tests/app/ProgramRun.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as given. The stream is a temporary, so it is closed and the text
// written out before the next statement, and thus before the game starts.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Without waiting on a FIFO or reading a device without end, as the game itself reads.
std::string Read(const fs::path& file) {
    // The limit of 64 MiB leaves room for the largest file made here, whose record alone is 50
    // MiB.
    return TextFile::Read(file.string(), size_t{64} << 20).text;
}

// Building a json value from the text, instead of parsing it, makes dump() quote and escape it as
// a string. `"UnlockedLevel":7` comes out as
// "{\"SaveName\":\"PlayerProgress\",\"UnlockedLevel\":7}", ready to stand as a member's value.
std::string Progress(const std::string& fields) {
    return nlohmann::json(R"({"SaveName":"PlayerProgress",)" + fields + "}").dump();
}

// A folder with prefs.json holding `members` (the text between the braces).
std::function<void(const fs::path&)> Prefs(std::string members) {
    // Captured by value, as the function is called long after the argument is gone.
    return [members](const fs::path& dir) {
        fs::create_directories(dir);
        Write(dir / "prefs.json", "{" + members + "}");
    };
}
// Takes the whole file as it is, for texts that are not an object or not JSON at all.
std::function<void(const fs::path&)> PrefsText(std::string text) {
    return [text](const fs::path& dir) {
        fs::create_directories(dir);
        Write(dir / "prefs.json", text);
    };
}

// Has no braces around it, so that a case can put further members before or after it. It must stay
// above kCases: globals of one source file are initialized in the order they are written.
const std::string kStage7 =
    R"("PlayerProgress": )" + Progress(R"("UnlockedLevel":7,"TimePlayedPerLevel":3)") +
    R"(, "PlayerInventory": "{\"SaveName\":\"PlayerInventory\",\"Coin\":12.5}")";

// One folder to start from and what must be true after it. With keptAside at nullopt, no copy may
// exist; `kept` is checked after the run and, except for PlayerProgress, again after the win.
struct StoredCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    int stage;                             // the stage asset the game builds
    std::optional<std::string> keptAside;  // a dated copy next to the store holds this
    std::vector<std::pair<std::string, std::string>> kept;  // stored values afterwards
    int won = 0;                 // UnlockedLevel stored after a win; 0: nothing is written at all
    std::string said;            // the game says this
    bool byPermissions = false;  // run unprivileged, and skip the win (the test runs as root)
};

// GoogleTest finds this by the argument's type and prints the name, where it would otherwise print
// the bytes of the object.
void PrintTo(const StoredCase& c, std::ostream* out) {
    *out << c.name;
}

// What is stored under `path` in the folder's prefs.json: a key, or "Key.Field" of a record.
std::string StoredValue(const fs::path& dir, const std::string& path) {
    // With exceptions off, a damaged file parses to a discarded value. That is not an object, so
    // the answer is "<missing>" and the check fails with a readable text.
    nlohmann::json prefs = nlohmann::json::parse(Read(dir / "prefs.json"), nullptr, false);
    const size_t dot = path.find('.');
    const std::string key = path.substr(0, dot);
    if (!prefs.is_object() || !prefs.contains(key)) return "<missing>";
    // Values come back as JSON text, so a number written 7.0 stays "7.0" and a string keeps its
    // quotes.
    if (dot == std::string::npos) return prefs[key].dump();
    // A record is a string that holds JSON and needs a second parse. "PlayerInventory.Coin" first
    // takes the string under PlayerInventory, then Coin out of it. The key must hold a string, or
    // get throws.
    nlohmann::json record = nlohmann::json::parse(prefs[key].get<std::string>(), nullptr, false);
    const std::string field = path.substr(dot + 1);
    return record.is_object() && record.contains(field) ? record[field].dump() : "<missing>";
}

std::vector<fs::path> AsideCopies(const fs::path& dir) {
    std::vector<fs::path> copies;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().starts_with("prefs.json.damaged-"))
            copies.push_back(entry.path());
    }
    return copies;
}

// Holds the data folder as another running game would, for one case.
detail::DataFolderLock& OtherGame() {
    // The lock has to outlive the case function that takes it and last through both the game's run
    // and the win. Being static, it is shared by the cases of one process, so TearDown must
    // release it.
    static detail::DataFolderLock lock;
    return lock;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one of the scene fixture.
class StoredDataTest : public PlaySceneTestBase, public testing::WithParamInterface<StoredCase> {
protected:
    void SetUp() override {
        PlaySceneTestBase::SetUp();
        // mkdtemp replaces the six X in place and creates the folder for its owner alone, which is
        // why the permissions are widened below.
        std::string pattern = (fs::temp_directory_path() / "stickfolk-stored-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::permissions(root_, fs::perms::all);  // an unprivileged game reaches its folder
        // Only the name is set. Each case decides what is there: nothing for a fresh install, a
        // folder, or a plain file.
        dir_ = root_ / "data";
    }
    void TearDown() override {
        OtherGame().Release();
        std::error_code ec;
        // One case takes away the write permission, and without it an ordinary user could not
        // delete what the folder holds. The error code covers a folder that was never made.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(root_, ec);
        PlaySceneTestBase::TearDown();
    }

    fs::path root_;
    fs::path dir_;
};

// Works in two halves: the real binary starts on the prepared folder, then an engine inside the
// test wins a stage there. The second half shows whether the first left the store fit to be
// written, or still protected.
TEST_P(StoredDataTest, StartsOnASaneStageKeepsWhatReadsAndSetsAsideOnlyTheRest) {
    const StoredCase& c = GetParam();
    c.make(dir_);
    const bool folderIsAFile = fs::is_regular_file(dir_);
    // Root passes over file permissions, so the two permission cases would prove nothing without
    // this.
    const std::string unprivileged = c.byPermissions ? AsPlayer() : "";

    // 120 frames of 0.05 s are 6 s of game time, while the limit of 60 s is real time and catches
    // a start that hangs.
    const ProgramRun run = RunProgram(
        STICKFOLK_BINARY, "--headless --frames 120 --dt 0.05 --seed 7 --data-dir " + dir_.string(),
        60, unprivileged);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The line break ends the number, so that asset 1 is not found in "asset 10".
    EXPECT_NE(run.output.find("LevelMaker: building stage asset " + std::to_string(c.stage) + "\n"),
              std::string::npos)
        << run.output;
    if (!c.said.empty()) {
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
    EXPECT_LT(run.output.size(), 8000u) << "bad values are quoted, never logged whole";

    const std::vector<fs::path> copies =
        folderIsAFile ? std::vector<fs::path>{} : AsideCopies(dir_);
    if (!c.keptAside) {
        EXPECT_TRUE(copies.empty()) << copies.front();
    } else {
        // Stops the case here, as the next check reads the first copy.
        ASSERT_EQ(copies.size(), 1u);
        // The failure message takes an excerpt because a copy can hold 50 MiB.
        EXPECT_NE(Read(copies[0]).find(*c.keptAside), std::string::npos)
            << Json::Excerpt(Read(copies[0]), 300);
    }
    for (const auto& [path, value] : c.kept)
        EXPECT_EQ(StoredValue(dir_, path), value) << path << " after the run";
    // The win runs in the test's own process, which would still be root and pass over the
    // permissions.
    if (c.byPermissions) return;

    // A won stage in the same folder: the progress advances and nothing readable is lost.
    const std::string before = folderIsAFile ? Read(dir_) : Read(dir_ / "prefs.json");
    // Does not follow links, so a link or FIFO replaced by a regular file shows as a change of
    // type even where the text read is the same.
    const fs::file_type typeBefore = fs::symlink_status(dir_ / "prefs.json").type();
    {
        // The engine lives in this block only, so it has shut down before the stored values are
        // read.
        Engine::Options options;
        options.dataDir = dir_.string();
        EngineHarness h(options);
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        PlaySceneController* session = PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        // Wins at once with the session's own reward, without playing the road.
        session->WinLevel(session->GetRewardData());
        h.Step(1);  // written at the end of the frame
    }
    if (c.won == 0) {
        // Some stores could not be read, or not be written, in the first half. After the win they
        // must have the same type and the same text as before it.
        EXPECT_EQ(fs::symlink_status(dir_ / "prefs.json").type(), typeBefore);
        EXPECT_EQ(folderIsAFile ? Read(dir_) : Read(dir_ / "prefs.json"), before)
            << "what was not read is not written over";
        return;
    }
    // Stage 7 becomes 8, and a stored -5, played as stage 1, becomes 2. The largest int stays as
    // it is, since one more would overflow.
    EXPECT_EQ(StoredValue(dir_, "PlayerProgress.UnlockedLevel"), std::to_string(c.won));
    // OpenTime is compared here too: 3 became 4 in the binary's run and must still be 4, as
    // opening the play scene directly counts no launch.
    for (const auto& [path, value] : c.kept) {
        if (!path.starts_with("PlayerProgress.")) {  // the win's to change
            EXPECT_EQ(StoredValue(dir_, path), value) << path << " after the win";
        }
    }
    // Loading the folder a second time must not make another copy of damage already set aside.
    EXPECT_EQ(AsideCopies(dir_).size(), copies.size()) << "kept aside once";
}

// The brackets balance, so only the depth of 20000 is unusual; a reader that calls itself for each
// level could run out of stack.
const std::string kDeep = std::string(20000, '[') + std::string(20000, ']');

// Damage costs only the value it touches. A stage stored as the text "7" falls back to stage 1,
// while the 3 beside it stays and OpenTime goes from 4 to 5. An OpenTime of 3000000000 is above
// 2147483647, so it is set aside and the count begins again at 1. A real 7.0 is whole and reads as
// 7, so nothing is set aside.
const StoredCase kCases[] = {
    {"FreshInstall", [](const fs::path&) {}, 1, std::nullopt, {}, 2},
    {"GoodData",
     Prefs(kStage7 + R"(, "OpenTime": 3)"),
     7,
     std::nullopt,
     // Every run is a launch: the start-up counts it.
     {{"OpenTime", "4"}, {"PlayerInventory.Coin", "12.5"}, {"PlayerProgress.UnlockedLevel", "7"}},
     8},
    {"LargestStage",
     Prefs(R"("PlayerProgress": )" + Progress(R"("UnlockedLevel":2147483647)")),
     PlaySceneController::WrapStageNumber(2147483647),
     std::nullopt,
     {},
     2147483647},
    {"SmallestStage",
     Prefs(R"("PlayerProgress": )" + Progress(R"("UnlockedLevel":-2147483648)")),
     1,
     std::nullopt,
     {},
     2,
     "the stored stage -2147483648 is below 1; playing stage 1"},
    {"NegativeStage",
     Prefs(R"("PlayerProgress": )" + Progress(R"("UnlockedLevel":-5)")),
     1,
     std::nullopt,
     {},
     2},
    {"KeyFieldNamesAnotherKey",
     Prefs(R"("PlayerProgress": "{\"SaveName\":\"Other\",\"UnlockedLevel\":9}")"),
     9,
     R"(\"SaveName\":\"Other\")",
     {{"PlayerProgress.SaveName", "\"PlayerProgress\""}, {"PlayerProgress.UnlockedLevel", "9"}},
     10},
    {"EmptyKeyField",
     Prefs(R"("PlayerProgress": "{\"SaveName\":\"\",\"UnlockedLevel\":9}")"),
     9,
     R"(\"SaveName\":\"\")",
     {{"PlayerProgress.UnlockedLevel", "9"}},
     10},
    {"CoinsWrittenAsNull",
     Prefs(R"("PlayerProgress": )" + Progress(R"("UnlockedLevel":7)") +
           R"(, "PlayerInventory": "{\"SaveName\":\"PlayerInventory\",\"Coin\":null}")"),
     7,
     R"(\"Coin\":null)",
     {{"PlayerProgress.UnlockedLevel", "7"}, {"PlayerInventory.Coin", "0.0"}},
     8},
    {"OpenTimeBeyondInt",
     Prefs(kStage7 + R"(, "OpenTime": 3000000000)"),
     7,
     R"("OpenTime": 3000000000)",
     {{"OpenTime", "1"}, {"PlayerInventory.Coin", "12.5"}},
     8},
    {"OpenTimeTrue",
     Prefs(kStage7 + R"(, "OpenTime": true)"),
     7,
     R"("OpenTime": true)",
     {{"PlayerInventory.Coin", "12.5"}},
     8},
    {"OpenTimeNull",
     Prefs(kStage7 + R"(, "OpenTime": null)"),
     7,
     R"("OpenTime": null)",
     {{"PlayerInventory.Coin", "12.5"}},
     8},
    {"OpenTimeObject",
     Prefs(kStage7 + R"(, "OpenTime": {})"),
     7,
     R"("OpenTime": {})",
     {{"PlayerInventory.Coin", "12.5"}},
     8},
    {"OpenTimeBeyondDouble",
     Prefs(R"("OpenTime": 1e400, )" + kStage7),
     7,
     R"("OpenTime": 1e400)",
     {{"PlayerInventory.Coin", "12.5"}},
     8},
    {"WholeRealForAnInteger",
     Prefs(R"("PlayerProgress": "{\"UnlockedLevel\":7.0,\"TimePlayedPerLevel\":3}")"),
     7,
     std::nullopt,
     {{"PlayerProgress.UnlockedLevel", "7.0"}},
     8},
    {"StageAsText",
     Prefs(
         R"("PlayerProgress": "{\"UnlockedLevel\":\"7\",\"TimePlayedPerLevel\":3}", "OpenTime": 4)"),
     1,
     R"(\"UnlockedLevel\":\"7\")",
     {{"PlayerProgress.TimePlayedPerLevel", "3"}, {"OpenTime", "5"}},
     2},
    {"DeepValue",
     Prefs(R"("OpenTime": )" + kDeep + ", " + kStage7),
     7,
     "[[[[[[[[",
     {{"PlayerInventory.Coin", "12.5"}},
     8},
    {"DeepRecordMember",
     Prefs(R"("PlayerProgress": "{\"UnlockedLevel\":7,\"Extra\":)" + kDeep + R"(}")"),
     7,
     "[[[[[[[[",
     {{"PlayerProgress.UnlockedLevel", "7"}},
     8},
    {"EmptyFile", PrefsText(""), 1, "", {}, 2, "(it is empty)"},
    {"BinaryGarbage",
     PrefsText(std::string("\x7f"
                           "ELF\x02\x01\x00\x00\xff\xfe\x00garbage",
                           19)),
     1,
     "ELF",
     {},
     2},
    {"JsonArray", PrefsText(R"([{"PlayerProgress": 7}])"), 1, R"([{"PlayerProgress": 7}])", {}, 2},
    {"FiftyMegabyteRecord",
     PrefsText(R"({"PlayerProgress": "{\"UnlockedLevel\": )" + std::string(50u << 20, '7') + "\"}"),
     1,
     "77777777",
     {},
     2,
     "over the limit of 1048576"},
    {"Fifo",
     [](const fs::path& dir) {
         fs::create_directories(dir);
         // Nobody writes to this FIFO, so a plain open for reading would wait until the time limit
         // stops the game.
         ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0644), 0);
     },
     1,
     std::nullopt,
     {},
     0,
     "cannot be read (a FIFO)"},
    {"LinkToAnEndlessDevice",
     [](const fs::path& dir) {
         fs::create_directories(dir);
         // Reading to the end would never finish here. The link itself must also survive the win.
         fs::create_symlink("/dev/zero", dir / "prefs.json");
     },
     1,
     std::nullopt,
     {},
     0,
     "cannot be read (a character device)"},
    {"FolderUnderTheName",
     [](const fs::path& dir) { fs::create_directories(dir / "prefs.json"); },
     1,
     std::nullopt,
     {},
     0,
     "cannot be read (a folder)"},
    {"NoReadPermission",
     [](const fs::path& dir) {
         Prefs(kStage7)(dir);
         // The folder stays writable, so only the file's own mode stands in the way, and a game
         // that replaced the file would be able to.
         fs::permissions(dir, fs::perms::all);
         // Comes last, once the file has been written.
         fs::permissions(dir / "prefs.json", fs::perms::none);
     },
     1,
     std::nullopt,
     {{"PlayerProgress.UnlockedLevel", "7"}},
     0,
     "cannot be read (Permission denied); it is left as it is",
     true},
    {"ReadOnlyFolder",
     [](const fs::path& dir) {
         Prefs(kStage7 + R"(, "OpenTime": true)")(dir);
         // Reading works, but no file can be created. The damaged OpenTime therefore cannot be
         // copied aside, and so nothing is overwritten: it still reads true afterwards.
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
     },
     7,
     std::nullopt,
     {{"PlayerInventory.Coin", "12.5"}, {"OpenTime", "true"}},
     0,
     "could not be kept aside",
     true},
    {"DataFolderIsAFile",
     [](const fs::path& dir) { Write(dir, "not a folder"); },
     1,
     std::nullopt,
     {},
     0,
     "Could not create the data folder"},
    {"SecondInstance",
     [](const fs::path& dir) {
         Prefs(kStage7)(dir);
         // Taken before the game starts and held until TearDown, so both the binary and the later
         // win find the folder in use.
         ASSERT_EQ(OtherGame().Take(dir), detail::DataFolderLock::Result::Held);
     },
     7,
     std::nullopt,
     {{"PlayerProgress.UnlockedLevel", "7"}},
     0,
     "another instance of the game is using the data folder"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoredDataTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StoredCase>& param) {
                             // The name becomes the end of the test's name, so it must be unique
                             // and made of letters and digits.
                             return std::string(param.param.name);
                         });

}  // namespace

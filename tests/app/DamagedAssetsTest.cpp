// Damaged stage and theme assets, each in an asset folder of the test's own: stagecheck reports it
// with its file and field, and the game started on it builds a sane stage within the stage-build
// budget or falls back to stage 0 (or to its default look for a theme), and its frames settle.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/level/StageData.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Relative to the asset folder, because the same text both locates the file to damage and must
// appear as the file name in stagecheck's report.
constexpr const char* kStage1 = "LevelData/StageData_Lv_1.json";
constexpr const char* kTheme0 = "LevelThemeData/Theme_data_0.json";
// A whole member, name included, so a case can hand Stage() a damaged end segment in its place.
constexpr const char* kStair =
    R"("EndSegment": {"Segment": "EndSegments/Stair", "BossSurviveTime": 0.0, "BossTimeBetweenAttack": 0.0})";
// ObjectData is JSON text held in a JSON string, hence the escaped quotes. Damage inside it leaves
// the stage file itself parseable.
const std::string kGate =
    R"({"ObjectID": "MultiplierGate", "ObjectData": "{\"Position\":{\"x\":0.0,\"y\":0.0,\"z\":5.0},\"Rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0},\"GateMultiplierType\":1,\"Value\":2.0,\"GateSize\":1.0}"})";

// Brackets around `inside`: depth 3 with "1" gives [[[1]]].
std::string Nested(size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

// Joins `count` copies with ", " between them and none at the ends, so the result fits straight
// between list brackets. The space is reserved up front because one case asks for a million
// copies.
std::string Repeated(const std::string& item, size_t count) {
    std::string out;
    out.reserve((item.size() + 2) * count);
    for (size_t i = 0; i < count; ++i)
        out += (i == 0 ? "" : ", ") + item;
    return out;
}

// `road` and `objects` are the contents of their lists without the brackets, and an empty
// `objects` gives an empty list.
std::string Stage(const std::string& road, const std::string& objects = "",
                  const std::string& end = kStair) {
    return R"({"stageObjectsDataList": [)" + objects + R"(], "_roadSegments": [)" + road + "], " +
           end + "}";
}

// The shipped theme 0 with one member replaced.
std::string ThemeWith(const std::string& member, const std::string& value) {
    std::ifstream in(fs::path(STICKFOLK_SOURCE_DIR) / "assets" / kTheme0);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json theme = nlohmann::ordered_json::parse(text.str());
    // The new value may be nested 100000 deep, so it never passes through the JSON library here: a
    // marker takes its place and is swapped in the finished text.
    theme[member] = "@@";
    std::string out = theme.dump(4);
    // The four characters replaced are the marker with its quotes, so the value lands as raw JSON
    // and not as a string.
    out.replace(out.find("\"@@\""), 4, value);
    return out;
}

// One damaged file and what is expected of it. builtStage is 0 where stage 1 is refused as a
// whole, and 1 where only an object record or the theme is bad, or nothing is.
struct AssetCase {
    const char* name;
    const char* file;                                  // under the asset folder
    std::function<void(const fs::path& file)> damage;  // makes it
    std::string reported;  // stagecheck says "file: " + this; empty: no problem at all
    int builtStage;        // the asset LevelMaker builds for stage 1
    std::string said;      // the game says this
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const AssetCase& c, std::ostream* out) {
    *out << c.name;
}

// The text is captured by value, since the writer runs only in SetUp, long after the argument is
// gone.
std::function<void(const fs::path&)> Text(std::string text) {
    return [text](const fs::path& file) { std::ofstream(file, std::ios::binary) << text; };
}

// Each case gets its own copy of the shipped assets with a single file damaged, so cases cannot
// disturb each other or the source tree.
class DamagedAssetsTest : public testing::TestWithParam<AssetCase> {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so it needs a string it may modify.
        std::string pattern = (fs::temp_directory_path() / "stickfolk-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        assets_ = root_ / "assets";
        fs::copy(fs::path(STICKFOLK_SOURCE_DIR) / "assets", assets_, fs::copy_options::recursive);
        const AssetCase& c = GetParam();
        // The shipped file goes first because mkfifo fails on a path that already exists.
        fs::remove(assets_ / c.file);
        c.damage(assets_ / c.file);
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_;
    fs::path assets_;
};

TEST_P(DamagedAssetsTest, StagecheckReportsItAndTheGameBuildsASaneStageOrFallsBack) {
    const AssetCase& c = GetParam();

    const ProgramRun check = RunProgram(STAGECHECK_BINARY, "--quiet --assets " + assets_.string());
    if (c.reported.empty()) {
        EXPECT_EQ(check.exitCode, 0) << check.output;
    } else {
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find(std::string(c.file) + ": " + c.reported), std::string::npos)
            << check.output.substr(0, 2000);
    }
    // Some of the damaged files run to megabytes, so echoing a value would break this limit at
    // once.
    EXPECT_LT(check.output.size(), 4000u) << "a bad value is described, never printed whole";

    // The game on it: the stage it builds, and frames that settle once the scenery is placed.
    const fs::path trace = root_ / "trace.jsonl";
    // 200 frames of 0.05 s make ten seconds of game time, and the fixed seed keeps runs
    // comparable.
    const ProgramRun game =
        RunProgram(STICKFOLK_BINARY, "--headless --frames 200 --dt 0.05 --seed 7 --assets " +
                                         assets_.string() + " --data-dir " +
                                         (root_ / "data").string() + " --trace " + trace.string());
    ASSERT_EQ(game.exitCode, 0) << game.output.substr(0, 4000);
    EXPECT_NE(game.output.find(c.said), std::string::npos) << game.output.substr(0, 4000);
    EXPECT_LT(game.output.size(), 8000u);
    std::vector<nlohmann::json> frames;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        frames.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(frames.size(), 200u);
    // Frames 149 and 199 lie 2.5 s of game time apart; equal instance counts mean nothing is still
    // being added.
    EXPECT_EQ(frames[149]["instances"], frames[199]["instances"]) << "all scenery placed";
    double slowest = 0.0;
    // Counting starts at frame 150 so that loading and scenery placement do not weigh on the
    // slowest frame.
    for (size_t i = 150; i < frames.size(); ++i)
        slowest = std::max(slowest, frames[i]["frameMs"].get<double>());
    EXPECT_LT(slowest, 200.0);

    // The builder itself, timed once its templates are built: the fastest of three builds, so
    // that a busy machine does not decide.
    Engine::Options options;
    options.assetRoot = assets_.string();
    EngineHarness h(options);
    RegisterLevelTemplates();
    // Stage 0 is damaged by no case, so this untimed build works for all of them.
    GameObject::Create("Warm-up")->AddComponent<LevelMaker>()->SetUp(0);
    double ms = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
        const auto start = std::chrono::steady_clock::now();
        maker->SetUp(1);
        ms = std::min(
            ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        // The stage really built, not the one asked for: 0 after a fallback.
        EXPECT_EQ(maker->loadedStage(), c.builtStage);
        EXPECT_LE(maker->GetLevelLength(), static_cast<float>(StageData::kMaxRoadLength));
    }
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    // Checked only in builds with NDEBUG and without the address sanitizer, as the others run
    // slower; the time is recorded in all of them.
    EXPECT_LE(ms, 5.0) << "the stage-build budget";  // the budget of level_build_bench
#endif
    RecordProperty("build_ms", std::to_string(ms));
}

// A hundred pieces of 50 make 5000 units, exactly at both the piece and the length limit. It
// stands above kCases because globals in a file are initialised in order.
const std::string kHundredPieces =
    Repeated(R"({"Segment": "RoadSegments/Straight", "Length": 50})", StageData::kMaxRoadSegments);

// The cases sit on either side of each limit. One more piece makes 101 entries; a hundred pieces
// of 60 keep the count but reach 6000 units; a colour nested 50 deep passes the 64-level cap and
// fails on its own field instead. The last case fills every limit exactly and must pass without a
// report.
const AssetCase kCases[] = {
    {"HugeLength", kStage1,
     Text(Stage(R"({"Segment": "RoadSegments/Straight", "Length": 2147483647})")),
     "_roadSegments[0].Length: length 2147483647, longer than the whole road may be (5000)", 0,
     "building stage 0 instead of the broken stage 1"},
    {"RoadLongerThanAStage", kStage1,
     Text(Stage(kHundredPieces + R"(, {"Segment": null, "Length": 1})")),
     "_roadSegments: 101 entries, more than the 100 a stage may have", 0,
     "building stage 0 instead of the broken stage 1"},
    {"ManyLongPieces", kStage1,
     Text(Stage(Repeated(R"({"Segment": "RoadSegments/Straight", "Length": 60})", 100))),
     "_roadSegments: a road of 6000 units, longer than the 5000 a stage may have", 0,
     "building stage 0 instead of the broken stage 1"},
    {"AMillionSegments", kStage1,
     Text(Stage(Repeated(R"({"Segment": "RoadSegments/Straight", "Length": 1})", 1000000))),
     "cannot be read (", 0, "building stage 0 instead of the broken stage 1"},
    {"AThousandObjects", kStage1,
     Text(Stage(R"({"Segment": "RoadSegments/Straight", "Length": 50})", Repeated(kGate, 1000))),
     "stageObjectsDataList: 1000 entries, more than the 200 a stage may have", 0,
     "building stage 0 instead of the broken stage 1"},
    {"DeepStageField", kStage1,
     Text(Stage(R"({"Segment": "RoadSegments/Straight", "Length": 50})", "",
                R"("EndSegment": {"Segment": )" + Nested(100000) + "}")),
     "not valid JSON: nested deeper than 64 levels", 0,
     "building stage 0 instead of the broken stage 1"},
    {"DeepObjectRecord", kStage1,
     Text(Stage(R"({"Segment": "RoadSegments/Straight", "Length": 50})",
                R"({"ObjectID": "MultiplierGate", "ObjectData": "{\"Position\":)" + Nested(100000) +
                    R"(}"})")),
     "stageObjectsDataList[0].ObjectData: the record does not parse: nested deeper than 64", 1,
     "LevelMaker: building stage asset 1"},
    {"StageIsAFifo", kStage1,
     [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
     "cannot be read (a FIFO)", 0, "there is no stage asset 'LevelData/StageData_Lv_1'"},
    {"DeepThemeColour", kTheme0, Text(ThemeWith("_roadColor", Nested(100000, "1"))),
     "not valid JSON: nested deeper than 64 levels", 1,
     "could not be read; the scene keeps its default look"},
    {"ThemeColourNestedWithinTheCap", kTheme0, Text(ThemeWith("_roadColor", Nested(50, "1"))),
     "_roadColor: expected [r, g, b, a] with whole numbers from 0 to 255, found an array of 1 "
     "items",
     1, "ThemeData Theme_data_0: _roadColor: expected [r, g, b, a]"},
    {"AStageAtTheCaps", kStage1,
     Text(Stage(kHundredPieces, Repeated(kGate, StageData::kMaxStageObjects))), "", 1,
     "LevelMaker: building stage asset 1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedAssetsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AssetCase>& param) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(param.param.name);
                         });

}  // namespace

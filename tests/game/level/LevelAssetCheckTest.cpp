/*
 * Runs the asset checker over whole folders of stage and theme files and compares its findings
 * with what each file is known to contain. The first test takes the project's own assets and also
 * builds levels from them; the others write small files into a temporary folder, run CheckFolder
 * on it and look findings up by file, field and message fragment. Findings come as problems or as
 * notes, and problemCount counts the problems alone, so the tests treat the two apart. The
 * predicate given to the checker's constructor takes the place of the template registry, which
 * lets a test decide which names exist.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/level/LevelAssetCheck.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

namespace {

// Puts one finding on each line; the text is streamed into failing expectations so that the whole
// report can be read there.
std::string Describe(const LevelAssetCheck& check) {
    std::string out;
    for (const AssetFinding& f : check.findings())
        out += f.ToString() + "\n";
    return out;
}

// File, field and kind have to match exactly, while the message need only contain the fragment. An
// empty fragment is found in every message, so passing one asks whether there is a finding of that
// kind at all for the field.
bool Found(const LevelAssetCheck& check, const std::string& file, const std::string& field,
           const std::string& fragment, bool isNote) {
    for (const AssetFinding& f : check.findings()) {
        if (f.file == file && f.field == field && f.isNote == isNote &&
            f.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(LevelAssetCheckTest, TheShippedAssetsHaveNoProblemAndBuildWithoutErrors) {
    EngineHarness h;  // the project's own asset folder
    RegisterLevelTemplates();
    LevelAssetCheck check;
    check.CheckFolder(Resources::assetRoot());
    // Notes do not raise this count, so the assets may still draw some.
    EXPECT_EQ(check.problemCount(), 0) << Describe(check);
    EXPECT_GE(check.filesChecked(), 4);

    // Different lengths, each built from its own asset without a single error.
    const std::pair<int, float> stages[] = {
        {0, 100.0f}, {1, 146.0f}, {2, 189.0f}, {3, 250.0f}, {4, 200.0f}};
    for (auto [stage, length] : stages) {
        SCOPED_TRACE(stage);
        h.ClearLog();
        auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
        maker->SetUp(stage);
        // A stage that could not be read would be replaced by another one, and the loaded number
        // would then differ from the one asked for.
        EXPECT_EQ(maker->loadedStage(), stage);
        EXPECT_FLOAT_EQ(maker->GetLevelLength(), length);
        for (const auto& line : h.log())
            EXPECT_NE(line.type, LogType::Error) << line.message;
    }
}

class LevelAssetCheckFolderTest : public ::testing::Test {
protected:
    // The folder is removed first so that files left by an interrupted run cannot add findings.
    // Both subfolders are made here because opening an output stream does not create missing
    // directories.
    void SetUp() override {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "LevelData");
        std::filesystem::create_directories(root / "LevelThemeData");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // CheckFolder reads the file.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root / file) << text;
    }

    // The process id keeps test processes that run side by side out of each other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("stickfolk-assetcheck-" + std::to_string(::getpid()));
};

TEST_F(LevelAssetCheckFolderTest, ReportsEachKindOfProblemWithItsFileAndField) {
    // ObjectData is a string that itself holds JSON, so the quotes carry backslashes here, and the
    // raw literals keep them. The text is spliced in as entry 7 of stage 3, the entry that must
    // draw no note.
    const std::string gate =
        R"({\"Position\":{\"x\":0.0,\"y\":0.0,\"z\":5.0},\"Rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0},)"
        R"(\"GateMultiplierType\":1,\"Value\":2.0,\"GateSize\":1.0})";
    Write("LevelData/StageData_Lv_1.json", "{\"_roadSegments\": [");
    Write("LevelData/StageData_Lv_2.json",
          R"({"_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": "long"}]})");
    // Findings name list entries by their index from 0, so the order here has to agree with the
    // indices in the expected table. Adding an entry in the middle shifts the later ones,
    // including those in the message \"skips entries 3, 4, 8\", which are the JumpPads left
    // unbuilt.
    Write("LevelData/StageData_Lv_3.json", R"({
        "stageObjectsDataList": [
            {"ObjectID": "Gate", "ObjectData": "{}"},
            {"ObjectID": "MultiplierGate", "ObjectData": "{\"Value\": "},
            {"ObjectID": "MultiplierGate", "ObjectData": "[1]"},
            {"ObjectID": "JumpPad", "ObjectData": "{\"Position\": {\"x\": 1, \"y\": 0, \"z\": 2}}"},
            {"ObjectID": "JumpPad", "ObjectData": "{\"NumberOfPads\": 2.5}"},
            {"ObjectID": "RangerPad", "ObjectData": "{\"BoxesDistance\": -30}"},
            {"ObjectID": "MultiplierGate", "ObjectData": "{\"Value\": 2}"},
            {"ObjectID": "MultiplierGate", "ObjectData": ")" +
                                               gate + R"("},
            {"ObjectID": "JumpPad", "ObjectData": "{\"NumberOfPads\": 50}"},
            {"ObjectID": "MultiplierGate", "ObjectData": "{\"Value\": 1e39}"},
            {"ObjectID": "MultiplierGate", "ObjectData": "{\"Position\": {\"x\": 8, \"y\": 0, \"z\": 30}}"}
        ],
        "_roadSegments": [
            {"Segment": "RoadSegments/Curvy", "Length": 10},
            {"Segment": null, "Length": -5},
            {"Segment": "RoadSegments/Straight", "Length": 0}
        ],
        "EndSegment": {"Segment": "EndSegments/Castle", "BossSurviveTime": -1.0}
    })");
    // The number is padded with a zero, so the name is not the one built from stage number 7, and
    // the file is reported as never loaded although its content is valid JSON.
    Write("LevelData/StageData_Lv_07.json", "{}");
    Write("LevelThemeData/Theme_data_0.json", "{oops");
    Write("LevelThemeData/Theme_data_x.json", "{}");

    // Only the gate's template is registered in this world.
    LevelAssetCheck check(
        [](std::string_view path) { return path == "LevelObjects/MultiplierGate"; });
    check.CheckFolder(root);

    const std::string s1 = "LevelData/StageData_Lv_1.json";
    const std::string s2 = "LevelData/StageData_Lv_2.json";
    const std::string s3 = "LevelData/StageData_Lv_3.json";
    const std::string objects = "stageObjectsDataList";
    // Rows are problems unless they end in true, which marks a note.
    struct Expected {
        std::string file, field, fragment;
        bool isNote = false;
    };
    const Expected expected[] = {
        {s1, "", "not valid JSON"},
        {s2, "_roadSegments[0].Length", "the game would build stage 0"},
        {s3, "_roadSegments[0].Segment", "unknown road-segment template 'RoadSegments/Curvy'"},
        {s3, "_roadSegments[1].Length", "negative length -5"},
        {s3, "_roadSegments[2].Length", "a road piece of length 0"},
        {s3, "EndSegment.Segment", "unknown end-segment template 'EndSegments/Castle'"},
        {s3, "EndSegment.BossSurviveTime", "negative time"},
        {s3, objects + "[0].ObjectID", "'Gate' is no stage object"},
        {s3, objects + "[1].ObjectData", "the record does not parse"},
        {s3, objects + "[2].ObjectData", "not a JSON object"},
        {s3, objects + "[3].ObjectData.Position", "not a member of the JumpPad record (Postion"},
        {s3, objects + "[4].ObjectData.NumberOfPads", "expected an integer"},
        {s3, objects + "[5].ObjectData.BoxesDistance", "negative value -30"},
        {s3, objects + "[6].ObjectData", "no Position member", true},
        {s3, objects + "[8].ObjectData.NumberOfPads", "beyond the sane range (at most 8"},
        {s3, objects + "[9].ObjectData.Value", "beyond what a float holds"},
        {s3, objects + "[10].ObjectData.Position", "stands off the road (x 8", true},
        {s3, objects + "[10].ObjectData.Position", "stands off the road (z 30", true},
        {s3, objects,
         "'LevelObjects/JumpPad' is not registered yet; the game skips entries 3, 4, 8", true},
        {s3, objects, "'LevelObjects/RangerPad' is not registered yet; the game skips entry 5",
         true},
        {"LevelData/StageData_Lv_07.json", "", "never loaded"},
        {"LevelData/StageData_Lv_0.json", "", "missing: stage 0 is built for every stage"},
        {"LevelThemeData/Theme_data_0.json", "", "not valid JSON"},
        {"LevelThemeData/Theme_data_x.json", "", "never loaded"},
    };
    // Counted from the table, so that a new row needs no second edit. The comparison after the
    // loop makes the table complete for problems: one that has no row here makes the counts
    // differ. An extra note would not.
    int problems = 0;
    for (const Expected& e : expected) {
        EXPECT_TRUE(Found(check, e.file, e.field, e.fragment, e.isNote))
            << e.file << " " << e.field << " " << e.fragment << "\n"
            << Describe(check);
        problems += e.isNote ? 0 : 1;
    }
    EXPECT_EQ(check.problemCount(), problems) << "nothing more is reported\n" << Describe(check);
    // The empty fragment rules out a note of any wording; a problem on this entry would already
    // have upset the count above.
    EXPECT_FALSE(Found(check, s3, objects + "[7].ObjectData", "", true))
        << "a record as ExportData writes it draws no note";
}

// Every stage whose number is a multiple of 4 is a boss stage (stage 0, the stand-in for missing
// stages, aside): it ends in the boss, with both times, and its theme has the boss it asks for.
TEST_F(LevelAssetCheckFolderTest, BossStagesEndInABossTheirThemeHas) {
    // Fills a one-piece stage with the given end template and the given time members; times is
    // pasted in as raw JSON, so it can also carry values of the wrong type.
    const auto stage = [](const char* end, const char* times) {
        return std::string(
                   R"({"_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": 30}],)"
                   R"( "EndSegment": {"Segment": ")") +
               end + "\", " + times + "}}";
    };
    const char* fine = R"("BossSurviveTime": 10, "BossTimeBetweenAttack": 2)";
    // Stages 0, 4 and 16 are the good cases. Stage 5 has a boss without being a multiple of 4,
    // stage 8 is a multiple of 4 but ends in a stair, stage 12 has bad times, and stage 40 asks
    // for a boss that is not registered.
    Write("LevelData/StageData_Lv_0.json", stage("EndSegments/Stair", fine));
    Write("LevelData/StageData_Lv_4.json", stage("EndSegments/Boss", fine));
    Write("LevelData/StageData_Lv_5.json", stage("EndSegments/Boss", fine));
    Write("LevelData/StageData_Lv_8.json", stage("EndSegments/StairX10", fine));
    Write("LevelData/StageData_Lv_12.json",
          stage("EndSegments/Boss", R"("BossSurviveTime": "long", "BossTimeBetweenAttack": 0)"));
    Write("LevelData/StageData_Lv_16.json", stage("EndSegments/Boss", fine));
    Write("LevelData/StageData_Lv_40.json", stage("EndSegments/Boss", fine));
    // Theme 0 (stages 1-8, 33-40) has its first boss only; theme 1 (9-16) has both; there is no
    // theme 2 or 3.
    Write("LevelThemeData/Theme_data_0.json",
          R"({"_firstBoss": "Bosses/A/First", "_secondBoss": "Bosses/A/Missing"})");
    Write("LevelThemeData/Theme_data_1.json",
          R"({"_firstBoss": "Bosses/B/First", "_secondBoss": "Bosses/B/Second"})");

    // Bosses/A/Missing is the one name used in these files that the predicate turns down, so the
    // boss finding for stage 40 can come from nothing else.
    LevelAssetCheck check([](std::string_view path) {
        return path == "Bosses/A/First" || path.starts_with("Bosses/B/") ||
               path.starts_with("RoadSegments/") || path.starts_with("EndSegments/");
    });
    check.CheckFolder(root);
    const auto file = [](int n) { return "LevelData/StageData_Lv_" + std::to_string(n) + ".json"; };
    struct Expected {
        int stage;
        std::string field, fragment;
    };
    const Expected expected[] = {
        {5, "EndSegment.Segment", "would be scored as a stair stage"},
        {8, "EndSegment.Segment", "stage 8 is a boss stage"},
        {12, "EndSegment.BossSurviveTime", "(the game keeps its default)"},
        {12, "EndSegment.BossTimeBetweenAttack", "is outside 0.1 to 600"},
        {40, "EndSegment.Segment", "_secondBoss 'Bosses/A/Missing' is no registered template"},
    };
    for (const Expected& e : expected) {
        EXPECT_TRUE(Found(check, file(e.stage), e.field, e.fragment, false))
            << e.stage << " " << e.field << " " << e.fragment << "\n"
            << Describe(check);
    }
    // Neither a problem nor a note may name these stages, since the file alone is compared.
    for (int fineStage : {0, 4, 16}) {
        for (const AssetFinding& f : check.findings())
            EXPECT_NE(f.file, file(fineStage)) << Describe(check);
    }
    // The text \"long\" gives no number to test against the range, so it must draw just the
    // finding about the default. The 0 beside it is readable and fails the range check instead.
    EXPECT_FALSE(Found(check, file(12), "EndSegment.BossSurviveTime", "is outside", false))
        << "an unreadable time is reported once";
}

TEST_F(LevelAssetCheckFolderTest, ARecordNotWrittenTheWayExportDataWritesItIsANote) {
    // The record is valid, but Rotation stands before Postion and the numbers are written as 0
    // rather than 0.0, so its text differs from the exported form that the note quotes. Postion is
    // the member's actual spelling; Position would be reported as unknown.
    Write("LevelData/StageData_Lv_0.json", R"({
        "stageObjectsDataList": [{"ObjectID": "JumpPad", "ObjectData":
            "{\"Rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":1},\"Postion\":{\"x\":0,\"y\":0,\"z\":4},\"NumberOfPads\":3}"}],
        "_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": 10}],
        "EndSegment": {"Segment": "EndSegments/Stair"}
    })");
    // Accepting each name keeps findings about unregistered templates out of the result.
    LevelAssetCheck check([](std::string_view) { return true; });
    check.CheckFolder(root);
    EXPECT_EQ(check.problemCount(), 0) << Describe(check);
    EXPECT_TRUE(Found(check, "LevelData/StageData_Lv_0.json", "stageObjectsDataList[0].ObjectData",
                      R"(which is {"Postion":{"x":0.0,"y":0.0,"z":4.0},"Rotation":{"x":0.0,)",
                      true))
        << Describe(check);
}

// A gate's type is one of its two choices; the editor's backups beside a stage are no stage of
// their own, while any other stray name still is a problem.
TEST_F(LevelAssetCheckFolderTest, GateTypesAreTheirChoicesAndBackupsAreNoStages) {
    // The value 2 is the first one past the two choices, 0 and 1.
    const std::string stage = R"({
        "stageObjectsDataList": [{"ObjectID": "MultiplierGate", "ObjectData": "{\"GateMultiplierType\":2}"}],
        "_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": 10}],
        "EndSegment": {"Segment": "EndSegments/Stair"}
    })";
    Write("LevelData/StageData_Lv_0.json", stage);
    // Its content is broken on purpose: if the backup were read as a stage, the problem count at
    // the end would rise above 2.
    Write("LevelData/StageData_Lv_0.json.bak", "{oops");
    // Without the .bak ending the name would still be no stage's name, so this one is not excused
    // as a backup.
    Write("LevelData/StageData_Lv_x.json.bak", "{}");
    LevelAssetCheck check([](std::string_view) { return true; });
    check.CheckFolder(root);
    EXPECT_TRUE(Found(check, "LevelData/StageData_Lv_0.json",
                      "stageObjectsDataList[0].ObjectData.GateMultiplierType",
                      "none of the choices (0 Add, 1 Multiply)", false))
        << Describe(check);
    EXPECT_TRUE(Found(check, "LevelData/StageData_Lv_x.json.bak", "", "never loaded", false))
        << Describe(check);
    // One problem is the gate type and the other the stray file.
    EXPECT_EQ(check.problemCount(), 2) << Describe(check);
}

}  // namespace

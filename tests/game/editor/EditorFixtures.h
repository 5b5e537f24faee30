#pragma once
// What the editor's tests build stages from: a small stage of every kind of entry the edits touch,
// and fresh folders to read it from and save it into.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/level/LevelTemplates.h"
#include "game/level/StageData.h"

namespace EditorFixtures {

// A gate beside the road's middle, 0.8 wide (4.8 units), a row of pads after the gap and a group
// of enemies near the end, with the x5 stair.
inline const std::string kGate =
    R"({"Position":{"x":2.5,"y":0.0,"z":20.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
    R"("GateMultiplierType":1,"Value":2.0,"GateSize":0.8})";
inline const std::string kPad =
    R"({"Postion":{"x":0.0,"y":0.0,"z":43.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
    R"("NumberOfPads":4})";
inline const std::string kEnemies =
    R"({"Postion":{"x":0.0,"y":0.0,"z":70.0},"Rotation":{"x":0.0,"y":1.0,"z":0.0,"w":0.0},)"
    R"("NumberOfStickman":12,"NumberOfArrow":0,"TimePerAttack":0.0})";

inline StageData SmallStage() {
    constexpr const char* S = LevelTemplates::STRAIGHT_SEGMENT;
    StageData stage;
    stage.stageObjectsDataList = {
        {"MultiplierGate", kGate}, {"JumpPad", kPad}, {"MeleeEnemy", kEnemies}};
    stage._roadSegments = {{S, 40}, {"", 6}, {S, 40}};
    stage.EndSegment.Segment = LevelTemplates::STAIR_END;
    return stage;
}

// An empty folder with a LevelData folder in it, named after the running test (and the process,
// as other checkouts run the same tests at the same time).
inline std::filesystem::path FreshFolder(const std::string& what) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("stickfolk-editor-" + std::string(test->test_suite_name()) + "-" +
         std::string(test->name()) + "-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "LevelData");
    return folder;
}

}  // namespace EditorFixtures

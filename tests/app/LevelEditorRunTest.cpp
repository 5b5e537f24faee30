#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"
#include "tests/app/ProgramRun.h"

namespace {

TEST(LevelEditorRunTest, TheEditorIsRefusedWithoutDev) {
    GameRun run("editor-refused");
    const ProgramRun result = RunProgram(
        STICKFOLK_BINARY, "--headless --frames 10 --editor 2 --data-dir " + run.data().string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("--editor: the level editor is a development tool; add --dev"),
              std::string::npos)
        << result.output;
}

// Opens the editor on stage 2, types a stage into the field and presses PLAY, all through the
// interface: the play scene plays the typed number and its builder builds that asset, never a
// wrapped one (42 would wrap to 2; with no asset 42 the builder falls back to stage 0).
TEST(LevelEditorRunTest, TheTypedStageIsPlayedAsTyped) {
    const struct {
        const char* typed;
        int stage;
        int built;  // the asset the trace reports
    } cases[] = {{"2", 2, 2}, {"42", 42, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        GameRun run("editor-play");
        const std::string row = "LevelEditorController/Canvas/SafeArea/Row/";
        std::ofstream(run.dir() / "input.json")
            << R"([{"time": 0, "type": "wait_scene", "scene": "LevelEditor"}, )"
            << GameRun::ClickAt(0.5, row + "LevelInputField") << R"(, {"time": 0.7, "type": )"
            << R"("text", "text": ")" << c.typed << R"("}, )"
            << GameRun::ClickAt(1.0, row + "PlayButton") << "]";
        const ProgramRun result = RunProgram(
            STICKFOLK_BINARY,
            "--headless --dev --editor 2 --dt 0.0166667 --seed 7 --frames 240 "
            "--data-dir " +
                run.data().string() + " --input-script " + (run.dir() / "input.json").string() +
                " --trace " + (run.dir() / "trace.jsonl").string());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("LevelMaker: building stage asset 2\n"), std::string::npos)
            << "the editor's own stage";
        EXPECT_NE(
            result.output.find("LevelMaker: building stage asset " + std::string(c.typed) + "\n"),
            std::string::npos);

        const std::vector<nlohmann::json> trace = run.Trace();
        ASSERT_FALSE(trace.empty());
        bool editorSeen = false;
        const nlohmann::json* playing = nullptr;
        for (const nlohmann::json& frame : trace) {
            const nlohmann::json& scenes = frame["scenes"];
            if (scenes == nlohmann::json::array({"LevelEditor"})) editorSeen = true;
            if (scenes == nlohmann::json::array({"GamePlayScene"})) playing = &frame;
            EXPECT_EQ(std::find(scenes.begin(), scenes.end(), "Main"), scenes.end());
        }
        EXPECT_TRUE(editorSeen);
        ASSERT_NE(playing, nullptr) << result.output;
        EXPECT_EQ((*playing)["session"]["StageID"], c.stage);
        EXPECT_EQ((*playing)["stage"], c.built);
    }
}

}  // namespace

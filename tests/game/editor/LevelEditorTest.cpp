/*
 * Drives the level editor through its scenes: opening a stage, typing a number, loading, playing,
 * flying the camera and dragging a gate. The scene tests load the editor with a stage number, wait
 * until the level maker reports that stage as built, and then use the controller or injected
 * input. A scene load takes frames and replaces the objects, so pointers to the editor or its
 * edits must be fetched again afterwards. In the last test an unsaved stage travels from the
 * editor to the play scene and back, until a load in the editor discards it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/editor/LevelEditorCameraMovement.h"
#include "game/editor/LevelEditorController.h"
#include "game/editor/StageEditor.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/level/LevelMaker.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "shell/ScenesManager/Manager.h"
#include "tests/game/session/PlaySceneTestBase.h"

using Kestrelway::ScenesManager::Manager;

namespace {

// The bounds are exact: 2147483647 is the largest int32_t and passes, while one more gives no
// stage instead of wrapping to a negative number. Spaces around the digits and leading zeros are
// accepted; a sign or a space between digits is not.
TEST(LevelEditorStageNumberTest, OnlyWholeNumbersFromZeroToTheLargestIntAreStages) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"12", 12},
        {"0", 0},
        {"007", 7},
        {" 41 ", 41},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"9999999999", std::nullopt},
        {"-3", std::nullopt},
        {"-", std::nullopt},
        {"+3", std::nullopt},
        {"1 2", std::nullopt},
        {"4a", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, stage] : cases)
        EXPECT_EQ(LevelEditorController::ParseStageNumber(text), stage) << "'" << text << "'";
}

class LevelEditorTest : public PlaySceneTestBase {
protected:
    LevelEditorController* OpenEditor(int32_t stage) {
        Manager::Load(LevelEditorController::LEVELEDITOR_SCENE_NAME, stage);
        return WaitForEditor(stage);
    }
    // The editor scene once it shows `stage`; null when it does not come.
    LevelEditorController* WaitForEditor(int32_t stage) {
        // Waits at most 100 frames for the controller and its built stage. If an editor already
        // shows this stage, the wait ends at once with that one, so reloading the same stage needs
        // another wait before this one.
        const bool shown = h.RunUntil(
            [&] {
                return Editor() != nullptr && Editor()->_levelMaker->BuiltStageAsset() == stage;
            },
            100);
        EXPECT_TRUE(shown) << "the editor on stage " << stage;
        return shown ? Editor() : nullptr;
    }
    static LevelEditorController* Editor() {
        GameObject* root = GameObject::Find("LevelEditorController");
        return root != nullptr ? root->GetComponent<LevelEditorController>() : nullptr;
    }
    bool RunUntilPlaying(int stage) {
        return h.RunUntil(
            [&] {
                const PlaySceneController* session = PlaySceneController::Instance();
                return session != nullptr && session->GetSessionData()->StageID == stage;
            },
            100);
    }

    EngineHarness h;
};

TEST_F(LevelEditorTest, OpensOnTheBoxedStageBuiltInItsThemeUnwrapped) {
    // Stage 3 has an asset and 41 has none. The number asked for stays 41 in the field, the built
    // stage and the theme; only `loadedStage` tells that stage 0 was used in its place.
    for (const int32_t stage : {3, 41}) {
        SCOPED_TRACE(stage);
        LevelEditorController* editor = OpenEditor(stage);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->_levelInputField->text(), std::to_string(stage));
        EXPECT_EQ(editor->_levelMaker->BuiltStageAsset(), stage);
        // No asset 41: the builder falls back to stage 0, not to the wrapped stage 1.
        EXPECT_EQ(editor->_levelMaker->loadedStage(), stage == 41 ? 0 : stage);
        EXPECT_FALSE(editor->_levelMaker->roadSegments().empty());
        EXPECT_EQ(editor->_themeMaker->currentLevel(), stage);
        h.Step(5);
        EXPECT_GT(editor->_themeMaker->currentDistance(), 0.0f) << "the scenery is placed";
    }
}

TEST_F(LevelEditorTest, ABossStageShowsItsThemesBossBeforeItsCastle) {
    LevelEditorController* editor = OpenEditor(4);
    ASSERT_NE(editor, nullptr);
    const auto* end = dynamic_cast<EndLevelBoss*>(editor->_levelMaker->endLevelController());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->_boss->_bossModel) << "no play session, and still the theme's boss";
    EXPECT_EQ(end->_castlePos->transform()->childCount(), 1) << "and its castle";
}

TEST_F(LevelEditorTest, TypingTwelveAndPressingPlayStartsStageTwelveAndAWinStoresThirteen) {
    LevelEditorController* editor = OpenEditor(3);
    ASSERT_NE(editor, nullptr);
    // Pressing the field starts a new number: the typing replaces the shown 3.
    editor->_levelInputField->ActivateInputField();
    // One frame lets the field become active before the text arrives, a second lets it take the
    // text in.
    h.Step();
    Input::InjectText("12");
    h.Step();
    EXPECT_EQ(editor->_levelInputField->text(), "12");
    editor->PlayLevel();
    ASSERT_TRUE(RunUntilPlaying(12));
    PlaySceneController* session = PlaySceneController::Instance();
    EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), 12);
    session->WinLevel(session->GetRewardData());
    // Loads the progress again, so that the check covers what the win stored and not only what was
    // in memory: winning 12 unlocks 12 + 1 = 13.
    SaveManager::LoadPlayerProgress();
    EXPECT_EQ(SaveManager::PlayerProgressData->UnlockedLevel, 13);
}

TEST_F(LevelEditorTest, LoadOpensTheTypedStageInTheEditor) {
    LevelEditorController* editor = OpenEditor(3);
    ASSERT_NE(editor, nullptr);
    editor->_levelInputField->SetText("5");
    editor->LoadLevel();
    editor = WaitForEditor(5);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->_levelMaker->BuiltStageAsset(), 5);
    EXPECT_EQ(PlaySceneController::Instance(), nullptr);
}

// An empty field does nothing at all; text that is no stage number says so once and does
// nothing else.
TEST_F(LevelEditorTest, EmptyOrBadFieldLeavesTheEditorAsItIs) {
    const struct {
        const char* text;
        int warnings;
    } cases[] = {{"", 0}, {"-", 1}, {"9999999999", 1}};
    LevelEditorController* editor = OpenEditor(3);
    ASSERT_NE(editor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor->_levelInputField->SetText(c.text);
        // Cleared after the text is set, so that only messages from the two calls below are
        // counted.
        h.ClearLog();
        editor->LoadLevel();
        editor->PlayLevel();
        h.Step(30);
        // `LoadLevel` and `PlayLevel` each warn once about a bad text, hence twice the count; the
        // size of the whole log rules out any other message.
        EXPECT_EQ(h.CountLogged("is no stage number"), 2 * c.warnings);
        EXPECT_EQ(static_cast<int>(h.log().size()), 2 * c.warnings);
        EXPECT_EQ(Editor(), editor) << "still the same editor scene";
        EXPECT_EQ(editor->_currentLevel, 3);
        EXPECT_EQ(PlaySceneController::Instance(), nullptr);
    }
}

TEST_F(LevelEditorTest, TheCameraFliesAlongTheRoadWithWAndSAndRBringsItBack) {
    LevelEditorController* editor = OpenEditor(1);
    ASSERT_NE(editor, nullptr);
    auto* camera = editor->m_Camera->gameObject()->GetComponent<LevelEditorCameraMovement>();
    ASSERT_NE(camera, nullptr);
    camera->_cameraMoveSpeed = 2.0f;
    h.Step();
    Transform* t = camera->transform();
    const Vector3 start = t->position();
    EXPECT_EQ(camera->startPosition(), start);
    // At speed 2 the camera covers 12 units in 30 * 0.02 = 0.6 s, that is 20 units a second. Each
    // case measures from where the one before left the camera.
    const struct {
        KeyCode key;
        float dz;  // after 30 frames of 0.02 s
    } cases[] = {{KeyCode::W, 12.0f}, {KeyCode::S, -12.0f}};
    for (const auto& c : cases) {
        const Vector3 before = t->position();
        Input::InjectKeyDown(c.key);
        h.Step(30, 0.02f);
        Input::InjectKeyUp(c.key);
        h.Step(1, 0.02f);
        // The frame the key went up in moves no more.
        EXPECT_NEAR(t->position().z - before.z, c.dz, 0.05f);
        EXPECT_EQ(t->position().x, before.x);
        EXPECT_EQ(t->position().y, before.y);
    }
    // Ten frames take the camera about 4 units away. The comparison after R is exact, with no
    // tolerance as for flying, so the camera must be put back on its start position.
    Input::InjectKeyDown(KeyCode::W);
    h.Step(10, 0.02f);
    Input::InjectKeyUp(KeyCode::W);
    Input::InjectKeyDown(KeyCode::R);
    h.Step(2, 0.02f);
    EXPECT_EQ(t->position(), start);
}

// A developer's whole round: a press on a gate and a drag move it, Ctrl+Z and Ctrl+Y take the
// move back and again, PLAY plays the stage with the gate where it was left (not saved), and the
// play scene's way back finds the editor as it was; LOAD reads the file again.
TEST_F(LevelEditorTest, ADraggedGateIsPlayedWhereItWasLeftAndTheEditorComesBackAsItWas) {
    LevelEditorController* editor = OpenEditor(2);
    ASSERT_NE(editor, nullptr);
    h.Step(60);  // the scene's fade-in, which holds the pointer
    StageEditor* edits = editor->stageEditor();
    ASSERT_NE(edits, nullptr);
    // The gate on the right of the road's first pair.
    std::optional<size_t> gate;
    // The loop ends at the first match, since a set `gate` makes its condition false. The index is
    // kept because it also finds the gate in the play scene and in the editor opened later.
    for (size_t i = 0; i < edits->document().objectCount() && !gate; ++i) {
        if (edits->document().entry(i).ObjectID == "MultiplierGate" && edits->Position(i)->x > 0.0f)
            gate = i;
    }
    ASSERT_TRUE(gate);
    const Vector3 before = *edits->Position(*gate);

    // The camera flies on a little first, to be found there again.
    Input::InjectKeyDown(KeyCode::W);
    h.Step(6);
    Input::InjectKeyUp(KeyCode::W);
    h.Step();
    const Vector3 cameraAt = editor->m_Camera->transform()->position();

    // Press on the gate's middle and drag 2 units towards the road's middle.
    const Camera* camera = editor->m_Camera.Get();
    const Vector3 pressed = camera->WorldToScreenPoint(before + Vector3(0.0f, 1.5f, 0.0f));
    const Ray ray = camera->ScreenPointToRay(pressed);
    // Finds where the ray meets y = 0: from a height of 10 with a downward part of -0.5, that is
    // 10 / 0.5 = 20 along the ray. The release point is taken 2 units from this ground point, not
    // from the raised point pressed on, so the pointer's path along the ground equals the expected
    // move.
    const Vector3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
    const Vector3 released = camera->WorldToScreenPoint(ground + Vector3(-2.0f, 0.0f, 0.0f));
    Input::InjectPointerDown(0, {pressed.x, pressed.y});
    h.Step();
    EXPECT_EQ(editor->picked(), gate);
    // The drag is spread over five frames, so the single edit counted below shows that the moves
    // were merged.
    for (int step = 1; step <= 5; ++step) {
        const float t = static_cast<float>(step) / 5.0f;
        Input::InjectPointerMove(0, {pressed.x + t * (released.x - pressed.x),
                                     pressed.y + t * (released.y - pressed.y)});
        h.Step();
    }
    Input::InjectPointerUp(0);
    h.Step();
    const Vector3 moved = *edits->Position(*gate);
    EXPECT_NEAR(moved.x, before.x - 2.0f, 0.05f);
    EXPECT_NEAR(moved.z, before.z, 0.05f);
    EXPECT_EQ(edits->history().size(), 1u) << "a whole drag is one edit";
    EXPECT_TRUE(edits->history().unsaved());

    const auto withControl = [&](KeyCode key) {
        // Control goes down before the letter and up after it, so the letter is not taken for a
        // plain key.
        Input::InjectKeyDown(KeyCode::LeftControl);
        Input::InjectKeyDown(key);
        h.Step();
        Input::InjectKeyUp(key);
        Input::InjectKeyUp(KeyCode::LeftControl);
        h.Step();
    };
    withControl(KeyCode::Z);
    EXPECT_EQ(*edits->Position(*gate), before);
    withControl(KeyCode::Y);
    EXPECT_EQ(*edits->Position(*gate), moved);
    EXPECT_EQ(editor->m_Camera->transform()->position(), cameraAt) << "Ctrl keys fly nothing";

    editor->PlayLevel();
    EXPECT_FALSE(edits->history().canUndo()) << "the edits went with the stage; none is left here";
    EXPECT_TRUE(edits->history().size() == 0u);
    h.Step();  // the panel is still drawn while the play scene loads
    ASSERT_TRUE(RunUntilPlaying(2));
    const LevelMaker* played = PlaySceneController::Instance()->GetLevelMakerController();
    // The built objects are indexed like the document's entries, so the same index finds the gate
    // here.
    EXPECT_EQ(played->entryObjects()[*gate]->transform()->position(), moved);
    EXPECT_TRUE(h.Logged("stage 2 is built as it stands in the level editor"));

    // The play scene's EDIT opens the editor on its stage.
    Manager::Load(LevelEditorController::LEVELEDITOR_SCENE_NAME, int32_t{2});
    editor = WaitForEditor(2);
    ASSERT_NE(editor, nullptr);
    h.Step();
    // The editor is a new one and so are its edits; the pointer taken before the play scene must
    // not be used any more.
    edits = editor->stageEditor();
    EXPECT_EQ(*edits->Position(*gate), moved);
    EXPECT_EQ(editor->picked(), gate);
    EXPECT_EQ(editor->m_Camera->transform()->position(), cameraAt);
    EXPECT_TRUE(edits->history().unsaved());
    ASSERT_TRUE(edits->Undo()) << "the edits made before playing can still be undone";
    EXPECT_EQ(*edits->Position(*gate), before);
    // Puts the move back, so that the load below has an unsaved edit to throw away.
    ASSERT_TRUE(edits->Redo());

    editor->_levelInputField->SetText("2");
    editor->LoadLevel();
    // The editor already shows stage 2, so `WaitForEditor` alone would return the old one at once;
    // this first waits for a different controller to appear.
    h.RunUntil([&] { return Editor() != nullptr && Editor() != editor; }, 100);
    editor = WaitForEditor(2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(*editor->stageEditor()->Position(*gate), before) << "read from its file";
    EXPECT_FALSE(editor->stageEditor()->history().canUndo());
    // The load must also drop the edited stage kept for playing, or a later build of stage 2 could
    // use it instead of the file.
    EXPECT_EQ(LevelMaker::editedStage(), std::nullopt);
}

}  // namespace

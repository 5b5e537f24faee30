#pragma once
// The level editor's scene, "LevelEditor": one stage laid out by the level builder in its theme,
// a free camera over it, and a field with two buttons that either open another stage here or
// play the typed one in the play scene.
//
// The stage is edited in place (StageEditor, with the side panel over it in a window): a press on
// an object picks it and a drag moves it along and across the road, Q and E turn the picked one,
// Delete removes it, Ctrl+D duplicates it, Ctrl+Z undoes and Ctrl+Y (or Ctrl+Shift+Z) redoes,
// Ctrl+S saves and Ctrl+P plays.
// Playing the shown stage plays it as edited, saved or not, and the play scene's EDIT button
// comes back to it with the camera, the pick and the edits' history as they were. Opening a stage
// (LOAD) reads it from its file again.
//
// The field takes a stage number of 0 or more. An empty field makes both buttons do nothing;
// anything else that is not such a number is one warning line and nothing more. A stage without
// an asset builds stage 0, as the level builder does everywhere; the play scene plays the typed
// number itself, never a wrapped one.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/MathTypes.h"
#include "shell/ScenesManager/Controller.h"

class InputField;
class LevelEditorCameraMovement;
class LevelMaker;
class StageEditor;
class StageEditorPanel;
class ThemeSetUpController;

class LevelEditorController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* LEVELEDITOR_SCENE_NAME = "LevelEditor";

    // Set in the scene.
    Ref<LevelMaker> _levelMaker;
    Ref<ThemeSetUpController> _themeMaker;
    Ref<InputField> _levelInputField;
    Ref<LevelEditorCameraMovement> _cameraMovement;
    int32_t _currentLevel = 1;

    // Degrees a press of Q or E turns the picked object by.
    static constexpr float kTurnStep = 15.0f;

    LevelEditorController();
    // A clone has what is set in the scene; the edit state belongs to the scene that built it.
    LevelEditorController(const LevelEditorController& other);
    ~LevelEditorController() override;

    std::string SceneName() const override { return LEVELEDITOR_SCENE_NAME; }
    void Awake() override;
    // A boxed int32_t, when given, is the stage to show.
    void OnActive(const std::any& data) override;
    void Update() override;
    void OnDestroy() override;
    // Escape belongs to the field here (it gives back the shown number).
    void OnKeyBack() override {}

    // Bound to the buttons.
    void LoadLevel();
    void PlayLevel();
    // Plays the shown stage as it is edited; the panel's Play.
    void PlayEditedStage();

    // The edits of the shown stage; null until the stage is built.
    StageEditor* stageEditor() const { return _editor.get(); }
    const std::optional<size_t>& picked() const { return _picked; }
    // How far down the road the camera looks (where its view's centre meets the road's plane),
    // held within the road: where an added object is placed.
    float ViewAlong() const;

    // The stage number a field's text holds: digits only (spaces around them allowed), 0 up to
    // the largest int32_t. Empty for anything else.
    static std::optional<int32_t> ParseStageNumber(std::string_view text);

private:
    // The field's number, into _currentLevel; false (with the warning said) when there is none.
    bool ReadField();
    // A press on the view picks what is under it, a drag moves it.
    void ReadPointer();
    void ReadShortcuts();
    // After an edit that may have removed entries.
    void KeepPickInRange();

    struct Drag {
        size_t index = 0;
        float planeHeight = 0.0f;  // the object's height: the pointer moves it in that plane
        Vector3 grab{0.0f};        // from where the pointer meets the plane to the object
        Vector2 pressedAt{0.0f};
        bool moving = false;  // past the drag threshold
    };

    bool _fieldWasFocused = false;
    std::unique_ptr<StageEditor> _editor;
    std::unique_ptr<StageEditorPanel> _panel;
    std::optional<size_t> _picked;
    std::optional<Drag> _drag;
    bool _leaving = false;  // the edits went to the play scene
};

#pragma once
// The level editor's scene, "LevelEditor": one stage laid out by the level builder in its theme,
// a free camera over it, and a field with two buttons that either open another stage here or
// play the typed one in the play scene. It views stages; it never changes their data.
//
// The field takes a stage number of 0 or more. An empty field makes both buttons do nothing;
// anything else that is not such a number is one warning line and nothing more. A stage without
// an asset builds stage 0, as the level builder does everywhere; the play scene plays the typed
// number itself, never a wrapped one.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/ScenesManager/Controller.h"

class InputField;
class LevelMaker;
class ThemeSetUpController;

class LevelEditorController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* LEVELEDITOR_SCENE_NAME = "LevelEditor";

    // Set in the scene.
    Ref<LevelMaker> _levelMaker;
    Ref<ThemeSetUpController> _themeMaker;
    Ref<InputField> _levelInputField;
    int32_t _currentLevel = 1;

    std::string SceneName() const override { return LEVELEDITOR_SCENE_NAME; }
    void Awake() override;
    // A boxed int32_t, when given, is the stage to show.
    void OnActive(const std::any& data) override;
    void Update() override;
    // Escape belongs to the field here (it gives back the shown number).
    void OnKeyBack() override {}

    // Bound to the buttons.
    void LoadLevel();
    void PlayLevel();

    // The stage number a field's text holds: digits only (spaces around them allowed), 0 up to
    // the largest int32_t. Empty for anything else.
    static std::optional<int32_t> ParseStageNumber(std::string_view text);

private:
    // The field's number, into _currentLevel; false (with the warning said) when there is none.
    bool ReadField();

    bool _fieldWasFocused = false;
};

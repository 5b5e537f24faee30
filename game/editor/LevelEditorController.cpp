#include "game/editor/LevelEditorController.h"

#include <charconv>
#include <limits>

#include "game/level/LevelMaker.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/ui/InputField.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/SceneRefs.h"

using Kestrelway::ScenesManager::Manager;

std::optional<int32_t> LevelEditorController::ParseStageNumber(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus, and a stage number never has one.
    if (text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

void LevelEditorController::Awake() {
    Controller::Awake();
    CheckSceneRefs(*this, "LevelEditorController",
                   {SCENE_REF(_levelMaker), SCENE_REF(_themeMaker), SCENE_REF(_levelInputField)});
}

void LevelEditorController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    // A scene missing a reference said so when it woke and stays disabled.
    if (!enabled()) return;
    if (const auto* boxed = std::any_cast<int32_t>(&data)) {
        _currentLevel = *boxed;
    } else if (data.has_value()) {
        Debug::LogWarning(
            "LevelEditorController: the scene's payload is no stage number; showing "
            "stage " +
            std::to_string(_currentLevel));
    }
    Time::SetTimeScale(1.0f);
    _levelInputField->SetTextWithoutNotify(std::to_string(_currentLevel));
    _themeMaker->SetUpTheme(_currentLevel);
    _levelMaker->SetUp(_currentLevel);
    // No play session measures the road here: the scenery is told its length.
    _themeMaker->SetLevelLengthOverride(_levelMaker->GetLevelLength());
}

void LevelEditorController::Update() {
    // Pressing the field starts a new number: what is typed replaces the shown one (Escape
    // brings it back).
    const bool focused = _levelInputField->isFocused();
    if (focused && !_fieldWasFocused) _levelInputField->SetTextWithoutNotify("");
    _fieldWasFocused = focused;
}

bool LevelEditorController::ReadField() {
    const std::string& text = _levelInputField->text();
    if (text.empty()) return false;
    const std::optional<int32_t> stage = ParseStageNumber(text);
    if (!stage) {
        Debug::LogWarning("LevelEditorController: '" + text.substr(0, 20) +
                          "' is no stage number (a whole number from 0 to " +
                          std::to_string(std::numeric_limits<int32_t>::max()) + ")");
        return false;
    }
    _currentLevel = *stage;
    return true;
}

void LevelEditorController::LoadLevel() {
    if (ReadField()) Manager::Load(LEVELEDITOR_SCENE_NAME, _currentLevel);
}

void LevelEditorController::PlayLevel() {
    if (ReadField()) Manager::Load(PlaySceneController::GAMEPLAY_SCENE, _currentLevel);
}

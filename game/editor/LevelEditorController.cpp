/*
 * Runs the editing scene from opening to leaving. OnActive builds the stage first, then the editor
 * over it, then the panel over the editor; Update reads the pointer, and the shortcuts while the
 * field has no focus, until the scene is left. _picked and _drag hold indices into the document's
 * objects, so KeepPickInRange follows the shortcuts and drops an index that no longer fits.
 * LoadLevel throws held edits away, while PlayEditedStage hands the stage to the builder and the
 * history, camera and pick to the session that OnActive resumes.
 */
#include "game/editor/LevelEditorController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "game/editor/LevelEditorCameraMovement.h"
#include "game/editor/LevelEditorSession.h"
#include "game/editor/StageEditor.h"
#include "game/editor/panel/StageEditorPanel.h"
#include "game/level/LevelMaker.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/devtools/DevPanels.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/SceneRefs.h"

using Kestrelway::ScenesManager::Manager;

namespace {

// Where the ray meets the horizontal plane at `height`, when it goes towards it.
std::optional<Vector3> OnPlane(const Ray& ray, float height) {
    // A ray almost level with the plane would divide by nearly zero.
    if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
    // From height 10 with direction y -0.5 to a plane at 0, this is -10 / -0.5 = 20 along the ray;
    // a plane behind the ray gives a negative distance and is refused below.
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance <= 0.0f) return std::nullopt;
    return ray.GetPoint(distance);
}

// Held, or let go in this very frame: a quick press of Ctrl and a letter can bring the letter
// and the release of Ctrl into one frame.
bool ControlHeld() {
    for (const KeyCode key : {KeyCode::LeftControl, KeyCode::RightControl}) {
        if (Input::GetKey(key) || Input::GetKeyUp(key)) return true;
    }
    return false;
}

}  // namespace

LevelEditorController::LevelEditorController() = default;
// The unique_ptr members cannot be copied, so the copy is written out; what is not listed starts
// at its default, with no editor, pick or drag.
LevelEditorController::LevelEditorController(const LevelEditorController& other)
    : Controller(other),
      _levelMaker(other._levelMaker),
      _themeMaker(other._themeMaker),
      _levelInputField(other._levelInputField),
      _cameraMovement(other._cameraMovement),
      _currentLevel(other._currentLevel) {}
// Defined here because the header only declares StageEditor and StageEditorPanel, and unique_ptr
// needs the whole type to delete them.
LevelEditorController::~LevelEditorController() = default;

std::optional<int32_t> LevelEditorController::ParseStageNumber(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus, and a stage number never has one.
    if (text.front() < '0' || text.front() > '9') return std::nullopt;
    // "12a" stops at the a, so at falls short of end; 99999999999 does not fit an int32_t and sets
    // error. Both are refused.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

void LevelEditorController::Awake() {
    Controller::Awake();
    CheckSceneRefs(*this, "LevelEditorController",
                   {SCENE_REF(_levelMaker), SCENE_REF(_themeMaker), SCENE_REF(_levelInputField),
                    SCENE_REF(m_Camera), SCENE_REF(_cameraMovement)});
}

void LevelEditorController::OnDestroy() {
    // The panel goes with the scene, before the stage it edits.
    _panel.reset();
    _editor.reset();
    Controller::OnDestroy();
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
    // The camera flies on the game's clock, so another time scale would change its speed, and a
    // scale of 0 would hold it still.
    Time::SetTimeScale(1.0f);
    _levelInputField->SetTextWithoutNotify(std::to_string(_currentLevel));
    if (const std::optional<int> held = LevelMaker::editedStage(); held && *held != _currentLevel) {
        Debug::LogWarning("LevelEditorController: the edits of stage " + std::to_string(*held) +
                          " that were not saved are dropped");
        LevelMaker::ReleaseEditedStage();
    }
    _themeMaker->SetUpTheme(_currentLevel);
    _levelMaker->SetUp(_currentLevel);
    // No play session measures the road here: the scenery is told its length.
    _themeMaker->SetLevelLengthOverride(_levelMaker->GetLevelLength());

    EditHistory history;
    // Resume empties the store, so the history, pick and camera are taken over here or lost.
    if (std::optional<LevelEditorSession> back = LevelEditorSession::Resume(_currentLevel)) {
        history = std::move(back->history);
        _picked = back->picked;
        _cameraMovement->ComeBackTo(back->cameraPosition);
    }
    _editor = std::make_unique<StageEditor>(*_levelMaker, std::move(history));
    // A resumed pick comes from an earlier build of the stage and is checked against the objects
    // there are now; this needs _editor.
    KeepPickInRange();
    _panel = std::make_unique<StageEditorPanel>(StageEditorPanel::Host{
        *_editor, _picked, [this] { return ViewAlong(); }, [this] { PlayEditedStage(); }});
}

void LevelEditorController::Update() {
    // Pressing the field starts a new number: what is typed replaces the shown one (Escape
    // brings it back).
    const bool focused = _levelInputField->isFocused();
    if (focused && !_fieldWasFocused) _levelInputField->SetTextWithoutNotify("");
    _fieldWasFocused = focused;
    // Once the edits are handed over, a further edit in the remaining frames would be missing from
    // what the play scene was given.
    if (!_editor || _leaving) return;
    ReadPointer();
    if (!focused) ReadShortcuts();
}

void LevelEditorController::ReadPointer() {
    const Vector2 pointer = Input::mousePosition();
    // A running drag is dealt with first and returns from each branch, so no new pick is made
    // while the button is held.
    if (_drag) {
        if (!Input::GetMouseButton(0)) {
            _drag.reset();
            return;
        }
        if (!_drag->moving) {
            const EventSystem* events = EventSystem::current();
            const float threshold =
                events != nullptr ? static_cast<float>(events->pixelDragThreshold()) : 0.0f;
            // Up to the threshold the press is still a click and the object keeps its place.
            // Without an event system the threshold is 0, so the smallest movement starts the
            // drag.
            if (glm::distance(pointer, _drag->pressedAt) <= threshold) return;
        }
        const std::optional<Vector3> at = OnPlane(
            m_Camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f)), _drag->planeHeight);
        // The pointer is off the plane, for instance above the horizon: the object waits where it
        // is and the drag stays open.
        if (!at) return;
        // Adding grab keeps the object from jumping to the pointer: an object at x 2, z 30 pressed
        // at x 1.5, z 29 has a grab of 0.5 and 1, so a pointer at x 3, z 40 puts it at x 3.5, z
        // 41.
        const Vector3 to = *at + _drag->grab;
        // The first step opens the edit, the rest of the drag folds into it.
        _editor->MoveObject(_drag->index, to.x, to.z, _drag->moving);
        _drag->moving = true;
        return;
    }
    if (!Input::GetMouseButtonDown(0) || DevPanels::WantsMouse()) return;
    if (const EventSystem* events = EventSystem::current();
        events != nullptr && events->IsPointerOverGameObject()) {
        return;  // the top bar's field and buttons
    }
    const Ray ray = m_Camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    // A press that hits nothing clears the pick as well.
    _picked = _editor->Pick(ray);
    if (!_picked) return;
    const std::optional<Vector3> position = _editor->Position(*_picked);
    if (!position) return;
    const std::optional<Vector3> at = OnPlane(ray, position->y);
    if (!at) return;
    _drag = Drag{*_picked, position->y, *position - *at, pointer, false};
}

void LevelEditorController::ReadShortcuts() {
    if (DevPanels::WantsKeyboard()) return;
    const bool control = ControlHeld();
    const bool shift = Input::GetKey(KeyCode::LeftShift);
    if (control && Input::GetKeyDown(KeyCode::S)) {
        _panel->Save();
    } else if (control && Input::GetKeyDown(KeyCode::P)) {
        PlayEditedStage();
        // Playing gives the history away, so no other shortcut of this frame may edit after it.
        return;
    } else if (control &&
               (Input::GetKeyDown(KeyCode::Y) || (shift && Input::GetKeyDown(KeyCode::Z)))) {
        _editor->Redo();
    } else if (control && Input::GetKeyDown(KeyCode::Z)) {
        _editor->Undo();
    }
    if (_picked) {
        const size_t index = *_picked;
        if (control && Input::GetKeyDown(KeyCode::D)) {
            // The copy becomes the pick, so the next key acts on it; a failed duplicate leaves the
            // pick alone.
            if (const EditResult made = _editor->DuplicateObject(index)) _picked = made.index;
        } else if (Input::GetKeyDown(KeyCode::Delete)) {
            // After a deletion the index no longer stands for the picked object, so the pick is
            // cleared rather than kept.
            if (_editor->DeleteObject(index)) _picked.reset();
        } else if (!control && (Input::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::E))) {
            // E adds 15 degrees and Q takes 15 away; with both pressed in one frame E wins.
            const float step = Input::GetKeyDown(KeyCode::E) ? kTurnStep : -kTurnStep;
            if (const std::optional<float> yaw = _editor->Yaw(index))
                _editor->RotateObject(index, *yaw + step);
        }
    }
    KeepPickInRange();
}

void LevelEditorController::KeepPickInRange() {
    // Undoing an insertion can shorten the list: with 5 objects left, a pick of 4 stays and a pick
    // of 5 is dropped. A drag lasts only as long as its object is the picked one, so it is checked
    // second.
    if (_picked && *_picked >= _editor->document().objectCount()) _picked.reset();
    if (_drag && (!_picked || *_picked != _drag->index)) _drag.reset();
}

float LevelEditorController::ViewAlong() const {
    const Transform* view = m_Camera->transform();
    // A camera that looks level or upwards meets no road, and its own z stands in. The clamp needs
    // an upper bound of at least 0, which roadLength gives by counting negative segments as 0.
    const float along =
        OnPlane(Ray(view->position(), view->forward()), 0.0f).value_or(view->position()).z;
    return std::clamp(along, 0.0f, _editor->document().roadLength());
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
    // Written only after the text has passed, so a refused number leaves the shown stage's number
    // in place.
    _currentLevel = *stage;
    return true;
}

void LevelEditorController::LoadLevel() {
    if (!ReadField()) return;
    // Opened from its file again, whatever was edited.
    if (_editor && _editor->history().unsaved()) {
        Debug::LogWarning("LevelEditorController: the edits of stage " +
                          std::to_string(_editor->document().stageNumber()) +
                          " that were not saved are dropped");
    }
    // Both go before the load: a session left behind would give its old history to the stage
    // opened afresh, if the number is the same.
    LevelMaker::ReleaseEditedStage();
    LevelEditorSession::Drop();
    Manager::Load(LEVELEDITOR_SCENE_NAME, _currentLevel);
}

void LevelEditorController::PlayLevel() {
    // Taken before ReadField overwrites _currentLevel, to tell the shown stage from another
    // number.
    const int32_t shown = _currentLevel;
    if (!ReadField()) return;
    if (_editor && _currentLevel == shown) {
        PlayEditedStage();
        return;
    }
    // Another stage is played without holding this one's edits or keeping a session for it.
    Manager::Load(PlaySceneController::GAMEPLAY_SCENE, _currentLevel);
}

void LevelEditorController::PlayEditedStage() {
    // The scene stays a few frames while the play scene loads; its edits are handed over once.
    if (_leaving) return;
    _leaving = true;
    const StageDocument& document = _editor->document();
    // The snapshot and the loaded stage's number are handed to the builder before the play scene
    // is asked for, so they are in place when it builds.
    LevelMaker::HoldEditedStage(document.stageNumber(), _levelMaker->loadedStage(),
                                document.Snapshot());
    LevelEditorSession::Keep({document.stageNumber(), _editor->TakeHistory(),
                              m_Camera->transform()->position(), _picked});
    _drag.reset();
    Manager::Load(PlaySceneController::GAMEPLAY_SCENE, document.stageNumber());
}

/*
 * Shows the running time of the current attempt and lets a tester leave it for the editor or a
 * restart. The label's loop and both buttons first fetch the session record from the active play
 * controller, then read the time or the stage from it.
 */
#include "game/session/PlaySceneDebugController.h"

#include <cstdio>

#include "game/editor/LevelEditorController.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SessionData.h"
#include "platform/core/Debug.h"
#include "platform/ui/Text.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/SceneRefs.h"

using Kestrelway::ScenesManager::Manager;

// Rounds to one decimal, so 12.34 gives "Time: 12.3".
std::string PlaySceneDebugController::TimeText(float seconds) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f", static_cast<double>(seconds));
    return std::string("Time: ") + digits;
}

void PlaySceneDebugController::Awake() {
    CheckSceneRefs(*this, "PlaySceneDebugController", {SCENE_REF(_timePlayedText)});
}

void PlaySceneDebugController::Start() {
    TakeSessionData();
    StartCoroutine(Co_ShowTimePlayed());
}

bool PlaySceneDebugController::TakeSessionData() {
    // The controller makes a new record at each activation: the one it holds now is this run's.
    if (const PlaySceneController* session = PlaySceneController::Instance())
        _sessionData = session->GetSessionData();
    // With no active controller the record taken earlier is kept, so this is false only if none
    // was ever taken.
    return _sessionData != nullptr;
}

Coroutine PlaySceneDebugController::Co_ShowTimePlayed() {
    for (;;) {
        // Fetched anew on each pass, since a record held from an earlier activation would no
        // longer advance.
        if (TakeSessionData()) _timePlayedText->SetText(TimeText(_sessionData->TimePlayedInSec));
        co_await WaitForSeconds(kRefreshSeconds);
    }
}

void PlaySceneDebugController::GoToEditorScene() {
    if (!TakeSessionData()) {
        Debug::LogWarning("PlaySceneDebugController: no play session; the editor is not opened");
        return;
    }
    Manager::Load(LevelEditorController::LEVELEDITOR_SCENE_NAME, _sessionData->StageID);
}

void PlaySceneDebugController::ReloadMainScene() {
    if (!TakeSessionData()) {
        Debug::LogWarning("PlaySceneDebugController: no play session; nothing is reloaded");
        return;
    }
    // Passing the stage makes OnActive use it instead of the stored progress, which after a win
    // already points to the next stage.
    Manager::Load(PlaySceneController::GAMEPLAY_SCENE, _sessionData->StageID);
}

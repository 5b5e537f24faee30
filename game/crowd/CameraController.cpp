/*
 * Subscribes to the level's start in Start and swaps the two camera objects when it comes. The
 * callback is kept in a field so that OnDestroy hands back the same one that was registered.
 */
#include "game/crowd/CameraController.h"

#include "platform/core/GameObject.h"
#include "utils/SceneRefs.h"

void CameraController::Awake() {
    CheckSceneRefs(*this, "CameraController", {SCENE_REF(_menuCamera), SCENE_REF(_gameplayCamera)});
}

void CameraController::Start() {
    _transitionToGameplayCamCallBack =
        GameEventsManager::GamePlayCallback(this, &CameraController::OnLevelStarted);
    GameEventsManager::Instance()->RegisterGamePlayEvent(GamePlayEvents::OnLevelStarted,
                                                         _transitionToGameplayCamCallBack);
    _registered = true;
}

void CameraController::OnDestroy() {
    // An object can be destroyed before its Start has run; there is no registration to take back
    // then.
    if (!_registered) return;
    GameEventsManager::Instance()->UnRegisterGamePlayEvent(GamePlayEvents::OnLevelStarted,
                                                           _transitionToGameplayCamCallBack);
    _registered = false;
}

void CameraController::OnLevelStarted(const std::any&) {
    TransitionToGamePlayCam();
}

void CameraController::TransitionToGamePlayCam() {
    _menuCamera->SetActive(false);
    _gameplayCamera->SetActive(true);
}

void CameraController::TransitionToMainMenuCam() {
    _gameplayCamera->SetActive(false);
    _menuCamera->SetActive(true);
}

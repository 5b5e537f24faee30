#include "game/crowd/CameraController.h"

#include "platform/core/GameObject.h"

void CameraController::Start() {
    _transitionToGameplayCamCallBack =
        GameEventsManager::GamePlayCallback(this, &CameraController::OnLevelStarted);
    GameEventsManager::Instance()->RegisterGamePlayEvent(GamePlayEvents::OnLevelStarted,
                                                         _transitionToGameplayCamCallBack);
    _registered = true;
}

void CameraController::OnDestroy() {
    if (!_registered) return;
    GameEventsManager::Instance()->UnRegisterGamePlayEvent(GamePlayEvents::OnLevelStarted,
                                                           _transitionToGameplayCamCallBack);
    _registered = false;
}

void CameraController::OnLevelStarted(const std::any&) {
    TransitionToGamePlayCam();
}

void CameraController::TransitionToGamePlayCam() {
    if (GameObject* menu = _menuCamera.Get()) menu->SetActive(false);
    if (GameObject* gameplay = _gameplayCamera.Get()) gameplay->SetActive(true);
}

void CameraController::TransitionToMainMenuCam() {
    if (GameObject* gameplay = _gameplayCamera.Get()) gameplay->SetActive(false);
    if (GameObject* menu = _menuCamera.Get()) menu->SetActive(true);
}

/*
 * Holds one current state and forwards each frame's update to it. Start enters the menu and then
 * listens for the level's start, which moves to the run; OnDestroy stops listening.
 */
#include "game/session/PlaySceneUIController.h"

#include "game/session/AbstractPlaySceneUIState.h"
#include "game/session/GameEventsManager.h"
#include "platform/core/GameObject.h"
#include "utils/SceneRefs.h"

void PlaySceneUIController::Awake() {
    CheckSceneRefs(*this, "PlaySceneUIController",
                   {SCENE_REF(_mainMenuState), SCENE_REF(_gamePlayState)});
}

void PlaySceneUIController::Start() {
    TransitionToMainMenu();
    GameEventsManager::Instance()->RegisterGamePlayEvent(
        GamePlayEvents::OnLevelStarted,
        GameEventsManager::GamePlayCallback(this, &PlaySceneUIController::OnLevelStarted));
    _registered = true;
}

void PlaySceneUIController::OnDestroy() {
    // An object can be destroyed before its Start has run, and then there is nothing to
    // unregister. The callback is built again from the same object and method, which is what
    // identifies the registration.
    if (!_registered) return;
    if (GameEventsManager* events = GameEventsManager::Instance()) {
        events->UnRegisterGamePlayEvent(
            GamePlayEvents::OnLevelStarted,
            GameEventsManager::GamePlayCallback(this, &PlaySceneUIController::OnLevelStarted));
    }
}

void PlaySceneUIController::Update() {
    if (_currentState) _currentState->DoActionUpdate();
}

// Objects are switched first, then the old state exits and the new one enters, so EnterState runs
// on an active object. The first call has no state to exit.
void PlaySceneUIController::TransitionToMainMenu() {
    _mainMenuState->gameObject()->SetActive(true);
    _gamePlayState->gameObject()->SetActive(false);
    if (_currentState) _currentState->ExitState();
    _currentState = _mainMenuState;
    _currentState->EnterState();
}

void PlaySceneUIController::TransitionToGamePlay() {
    // The menu's object stays active: its exit hides what it shows, and the coin counter on it
    // stays through the run.
    _gamePlayState->gameObject()->SetActive(true);
    if (_currentState) _currentState->ExitState();
    _currentState = _gamePlayState;
    _currentState->EnterState();
}

void PlaySceneUIController::OnLevelStarted(const std::any&) {
    TransitionToGamePlay();
}

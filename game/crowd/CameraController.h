#pragma once
// Switches the view from the menu camera to the gameplay camera when the level starts.
//
// Both are virtual cameras of the camera rig; switching deactivates one camera object and
// activates the other, and the rig's brain blends between them. The scene starts with the menu
// camera active.
#include <any>

#include "game/session/GameEventsManager.h"
#include "platform/core/Component.h"

class CameraController : public Component {
public:
    Ref<GameObject> _menuCamera;
    Ref<GameObject> _gameplayCamera;
    GameEventsManager::GamePlayCallback _transitionToGameplayCamCallBack;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void TransitionToGamePlayCam();
    void TransitionToMainMenuCam();

private:
    void OnLevelStarted(const std::any& eventData);

    bool _registered = false;
};

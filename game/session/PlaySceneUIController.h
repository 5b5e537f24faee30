#pragma once
// Switches the play scene's overlay between its two states: the main menu from the start, the run
// once the level has started.
#include <any>

#include "platform/core/Component.h"

class AbstractPlaySceneUIState;

class PlaySceneUIController : public Component {
public:
    // Set in the scene.
    Ref<AbstractPlaySceneUIState> _mainMenuState;
    Ref<AbstractPlaySceneUIState> _gamePlayState;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TransitionToMainMenu();
    void TransitionToGamePlay();

    AbstractPlaySceneUIState* CurrentState() const { return _currentState.Get(); }

private:
    void OnLevelStarted(const std::any& data);

    Ref<AbstractPlaySceneUIState> _currentState;
    bool _registered = false;
};

#pragma once
// The run's overlay: a progress bar with the level number, filled by the distance travelled.
// On boss stages the bar goes once the crowd reaches the end of the road, on every stage once
// the run has ended and its result screen takes the top of the screen.
#include "game/session/AbstractPlaySceneUIState.h"

class GameObject;
class Image;
class Text;

class GamePlayUIState : public AbstractPlaySceneUIState {
public:
    // Set in the scene.
    Ref<GameObject> _progressBar;
    Ref<Text> _currentLevelText;
    Ref<Image> _progressBarFill;
    float _animationTime = 0.25f;

    void Awake() override;

    void EnterState() override;
    void ExitState() override {}
    void DoActionUpdate() override;

    int CurrentLevel() const { return _currentLevel; }

private:
    int _currentLevel = 0;
    bool _isBarHidden = false;
};

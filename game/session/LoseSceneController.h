#pragma once
// The lose screen, added on top of the play scene with the session's own RewardData.
//
// A boss fight that was lost shows the boss layout and a small consolation reward; any other loss
// (on the road, a boss stage included) shows the normal layout and nothing. The try-again button
// credits and saves the reward, may show an interstitial, and reloads the play scene, which
// plays the same stage again.
#include <any>
#include <memory>
#include <string>

#include "game/session/RewardData.h"
#include "shell/ScenesManager/Controller.h"

class Button;
class Text;

class LoseSceneController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* LOSESCENE_SCENE_NAME = "LoseScene";

    // Set in the scene.
    Ref<GameObject> _title, _rewardUI, _buttonUI;
    Ref<GameObject> _normalLoseTitle, _normalLoseReward;
    Ref<GameObject> _bossLoseTitle, _bossLoseReward;
    Ref<Text> _rewardText;
    Ref<Button> _tryAgainButton;

    void Awake() override;
    std::string SceneName() const override { return LOSESCENE_SCENE_NAME; }
    void OnActive(const std::any& data) override;

    void TryAgainButtonFunction();

    const std::shared_ptr<RewardData>& GetRewardData() const { return _rewardData; }
    float GetFinalReward() const { return _finalReward; }

private:
    void SetUpLoseScene(const std::any& data);
    void ReloadPlayScene();

    std::shared_ptr<RewardData> _rewardData;
    float _finalReward = 0.0f;
    bool _sceneEnded = false;
    bool _reloading = false;
};

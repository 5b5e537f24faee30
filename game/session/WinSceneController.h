#pragma once
// The win screen, added on top of the play scene with the session's own RewardData.
//
// After a stair end it counts up the stair's coins and offers the next stage (an interstitial may
// come first); after a boss end it counts up the boss reward under a swinging arrow over a
// multiplier dial and offers to multiply the reward by the zone under the arrow for a rewarded ad,
// and, a moment later, to take it as it is. Collecting bursts coins into the counter, credits
// them, saves the coins and reloads the play scene for the next stage.
//
// The reward is credited in twentieths as the coins land; whatever has not landed when the wait
// ends is credited then, so the player always receives exactly the reward.
#include <any>
#include <memory>
#include <string>

#include "game/session/RewardData.h"
#include "platform/core/Coroutine.h"
#include "platform/tween/Tween.h"
#include "shell/ScenesManager/Controller.h"

class Button;
class Text;
class UiCoinBurst;
class UiConfetti;

class WinSceneController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* WINSCENE_SCENE_NAME = "WinScene";
    // The arrow swings about its local z axis between these angles (degrees), each way in
    // ARROW_SWING_TIME seconds; above X2_ZONE_FROM it stands on x2, above X5_ZONE_FROM on x5,
    // below on x3.
    static constexpr float ARROW_START_ANGLE = 175.0f;
    static constexpr float ARROW_END_ANGLE = 10.0f;
    static constexpr float ARROW_SWING_TIME = 0.8f;
    static constexpr float X2_ZONE_FROM = 93.0f;
    static constexpr float X5_ZONE_FROM = 60.0f;
    // The reward arrives in this many coins, within COLLECT_TIME seconds.
    static constexpr int COIN_PARTS = 20;
    static constexpr float COLLECT_TIME = 2.3f;

    // Set in the scene.
    Ref<GameObject> _title, _rewardUI, _buttonsUI;
    Ref<GameObject> _normalWinTitle, _normalReward, _normalWinButtons;
    Ref<Button> _normalNextLevelButton;
    Ref<Text> _normalRewardText;
    Ref<GameObject> _bossWinTitle, _bossReward, _bossWinButtons;
    Ref<Button> _claimRewardWithAd;
    Ref<Button> _loseRewardButton;
    Ref<Text> _loseItText;
    Ref<GameObject> _arrow;
    Ref<Text> _bossRewardText;
    Ref<Text> _bossClaimRewardText;
    Ref<UiCoinBurst> _coinCollectedEffect;
    Ref<UiConfetti> _confetiEffect;

    void Awake() override;
    std::string SceneName() const override { return WINSCENE_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void Update() override;

    // The buttons.
    void NextLevel();
    void ClaimXReward();
    void LoseAdReward();

    // The multiplier of the dial's zone under the arrow.
    int GetMultiplierValueBasedOnArrow() const;
    // The same for an arrow at `angle` degrees.
    static int MultiplierAt(float angle);

    const std::shared_ptr<RewardData>& GetRewardData() const { return _rewardData; }
    float GetFinalReward() const { return _finalReward; }
    bool IsRewardClaimed() const { return _rewardClaimed; }

private:
    void SetUpWinScene(const std::any& data);
    void SetUpStairLayout();
    void SetUpBossLayout();
    void StartCollecting();
    void AddCoinToUI();
    // Credits what the coins have not brought yet of the first `parts` twentieths.
    void CreditUpTo(int parts);

    Coroutine Co_SetRewardText(Ref<Text> text, float content);
    Coroutine Co_ShowEndGameUI();
    Coroutine Co_CollectMoneyAndSwitchScene();

    std::shared_ptr<RewardData> _rewardData;
    float _finalReward = 0.0f;
    bool _rewardClaimed = false;
    bool _isSceneSetUped = false;
    bool _isCollecting = false;
    int _coinsLanded = 0;
    float _creditedReward = 0.0f;
    Tween _arrowSwing;
};

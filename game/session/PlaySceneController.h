#pragma once
// The controller of the play scene. One activation is one attempt at one stage: it picks the stage
// (wrapping after stage 40), has the theme and the level builder lay it out, tracks the menu time,
// running time and distance, and ends the attempt exactly once with a win or a loss, opening the
// result screen on top with this session's own RewardData, logging the result and storing the
// player's progress.
//
// The stage comes from the stored progress (a stored stage below 1 plays stage 1) or from a boxed
// stage number of 0 or more (the editor, the debug reload); a win stores the next stage and a loss
// one more attempt, both stopping at the largest int rather than wrapping.
#include <any>
#include <memory>
#include <string>

#include "game/session/RewardData.h"
#include "game/session/SessionData.h"
#include "platform/core/Coroutine.h"
#include "shell/GameSceneManager.h"
#include "shell/ScenesManager/Controller.h"
#include "utils/BootInstance.h"

class LevelMaker;
class ThemeSetUpController;
class InputManager;
class CharacterController;
class PlayerData;

class PlaySceneController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* GAMEPLAY_SCENE = GameSceneManager::GAMEPLAY_SCENE;

    // The active play-scene controller, or null.
    static PlaySceneController* Instance() { return BootInstance<PlaySceneController>::Get(); }

    // Set in the scene.
    Ref<LevelMaker> _levelMaker;
    Ref<ThemeSetUpController> _themeMaker;
    Ref<InputManager> _inputManager;
    Ref<CharacterController> _characterController;
    Ref<PlayerData> _playerData;

    std::string SceneName() const override { return GAMEPLAY_SCENE; }
    void OnActive(const std::any& data) override;
    void Update() override;

    void PlayerReachEndLevel();
    void LoseLevel();
    void WinLevel(const std::shared_ptr<RewardData>& rewardData);

    CharacterController* GetCharacterController() const;
    LevelMaker* GetLevelMakerController() const;
    ThemeSetUpController* GetThemeController() const;
    InputManager* GetInputManager() const;
    const std::shared_ptr<SessionData>& GetSessionData() const { return _sessionData; }
    PlayerData* GetPlayerData() const;
    bool GetIfReachedEndLevel() const { return _isReachedEndLevel; }
    const std::shared_ptr<RewardData>& GetRewardData() const { return _rewardData; }
    bool IsLevelStarted() const { return _isLevelStarted; }
    bool IsLevelEnded() const { return _isLevelEnded; }

    // The stage asset a stage number builds: 1 to 40 as they are, then looping with period 40 so
    // that 41 builds 1 and 80 builds 0 (the fallback stage).
    static int WrapStageNumber(int stageID);

private:
    void StartLevel();
    Coroutine Co_ShowBanner();

    bool _isLevelStarted = false;
    bool _isReachedEndLevel = false;
    bool _isLevelEnded = false;
    std::shared_ptr<SessionData> _sessionData = std::make_shared<SessionData>();
    // Created with the scene; copies of the controller (there are none in play) would share it.
    std::shared_ptr<RewardData> _rewardData = std::make_shared<RewardData>();
};

/*
 * Runs one attempt at a stage, from choosing it to storing the outcome. Activation loads the
 * progress, picks the stage and has the theme and level laid out; the first touch then starts the
 * run, and Update adds frame time to the menu or the running clock. Reaching the end of the road
 * stops the clock but leaves the attempt open until a win or a loss closes it. Three flags hold
 * this order, and the session and reward records gather what the result scenes, the analytics
 * events and the saved progress need.
 */
#include "game/session/PlaySceneController.h"

#include <algorithm>
#include <limits>

#include "game/crowd/CharacterController.h"
#include "game/crowd/InputManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/GameConstants.h"
#include "game/session/GameEventsManager.h"
#include "game/session/PlayerData.h"
#include "game/session/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseParaNames.h"
#include "shell/ScenesManager/Manager.h"

using Kestrelway::ScenesManager::Manager;

namespace {

// Replaces the first "{0}" with the number, so "Stage_{0}" with 12 gives "Stage_12". A pattern
// without the mark comes back unchanged.
std::string Formatted(const char* pattern, int number) {
    std::string text(pattern);
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return text;
}

// Stored counters stop at the largest int instead of wrapping to the smallest.
int OneMore(int counter) {
    return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}

}  // namespace

// Numbers up to the last stage, 0 and negatives included, pass through untouched; above it 57
// gives 17, and each further multiple of 40, such as 120, gives 0.
int PlaySceneController::WrapStageNumber(int stageID) {
    if (stageID <= GameConstants::MAX_LEVEL) return stageID;
    return (stageID - GameConstants::MAX_LEVEL) % GameConstants::MAX_LEVEL;
}

// Keeps two numbers apart: StageID, unwrapped, goes into the events and the saved progress, while
// level is the asset to build. A stored 41 therefore plays as stage 41 on asset 1. The progress
// has to be loaded before the stored stage is read.
void PlaySceneController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    Application::SetTargetFrameRate(60);
    BootInstance<PlaySceneController>::Set(this);

    SaveManager::LoadPlayerProgress();
    _sessionData = std::make_shared<SessionData>();
    int stored = SaveManager::PlayerProgressData->UnlockedLevel;
    if (stored < 1) {
        Debug::LogWarning("PlaySceneController: the stored stage " + std::to_string(stored) +
                          " is below 1; playing stage 1");
        stored = 1;
    }
    _sessionData->StageID = stored;

    int level;
    // The pointer form of any_cast gives null for an empty payload or another type instead of
    // throwing. A valid number, 0 included, is built as it stands; an empty payload quietly falls
    // back to the stored stage, and anything else does so with a warning.
    const int* boxed = std::any_cast<int>(&data);
    if (boxed != nullptr && *boxed >= 0) {
        _sessionData->StageID = *boxed;
        level = *boxed;
    } else {
        if (data.has_value()) {
            Debug::LogWarning(
                "PlaySceneController: the scene's payload is not a stage number of 0 or more; "
                "playing the stored stage");
        }
        level = WrapStageNumber(_sessionData->StageID);
    }

    if (ThemeSetUpController* theme = _themeMaker.Get()) theme->SetUpTheme(level);
    if (LevelMaker* maker = _levelMaker.Get()) maker->SetUp(level);
    _rewardData->CurrentLevel = _sessionData->StageID;
    // Undoes a freeze left by an earlier scene: at a time scale of 0 the clocks in Update would
    // stand still and the banner's wait would not end.
    Time::SetTimeScale(1.0f);
    StartCoroutine(Co_ShowBanner());
    FirebaseManager::LogEvent(FirebaseEventNames::Home_Show, FirebaseParaNames::stage_id,
                              _sessionData->StageID);
}

Coroutine PlaySceneController::Co_ShowBanner() {
    co_await WaitForSeconds(1.0f);
    // The callback captures nothing, so it does not depend on this controller still existing when
    // the advert answers. A loaded banner is logged under an event name that carries the
    // placement's number.
    AdsManager::Instance()->ShowBanner(
        AdPlacement::Banner_Common, BoolDelegate([](bool loaded) {
            if (!loaded) {
                FirebaseManager::LogEvent(FirebaseEventNames::Ads_load_fail);
            } else {
                FirebaseManager::LogEvent(Formatted(FirebaseEventNames::Ads_impression_Placement,
                                                    static_cast<int>(AdPlacement::Banner_Common)));
            }
        }));
}

// Touches are handled before the clocks, so the frame that starts the level already counts as
// running time. Once the end is reached or the attempt is over, time and distance keep their last
// values for the result's log.
void PlaySceneController::Update() {
    InputManager* input = _inputManager.Get();
    if (input != nullptr && input->GetIfFingerTouching()) StartLevel();
    const float dt = Time::deltaTime();
    if (!_isLevelStarted) {
        if (!_isLevelEnded) _sessionData->HomeViewTime += dt;
        return;
    }
    if (_isLevelEnded || _isReachedEndLevel) return;
    _sessionData->TimePlayedInSec += dt;
    CharacterController* crowd = _characterController.Get();
    LevelMaker* maker = _levelMaker.Get();
    if (crowd != nullptr && maker != nullptr) {
        // Stored as a fraction, not out of 100: z = 50 on a road of 200 gives 0.25.
        const float length = maker->GetLevelLength();
        // Without a laid road there is no distance to speak of.
        _sessionData->DistanceTraveledPercent =
            length > 0.0f ? crowd->transform()->position().z / length : 0.0f;
    }
}

// Called on each frame with a finger down; the flag lets only the first call through. It is set
// before the event goes out, so a listener that leads back here does nothing.
void PlaySceneController::StartLevel() {
    if (_isLevelStarted) return;
    _isLevelStarted = true;
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted, {});
    FirebaseManager::LogEvent(FirebaseEventNames::Home_Btn_TapToPlay_Tap,
                              FirebaseParaNames::stage_id, _sessionData->StageID);
    FirebaseManager::LogEvent(FirebaseEventNames::Home_View, FirebaseParaNames::screen_view_time,
                              _sessionData->HomeViewTime);
}

// Does not end the attempt: WinLevel or LoseLevel still has to follow. The event goes out before
// the reward record and the flag are updated, and without a crowd the unit count keeps its earlier
// value.
void PlaySceneController::PlayerReachEndLevel() {
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnReachEndLevel, {});
    _rewardData->ReachedEndLevel = true;
    if (CharacterController* crowd = _characterController.Get()) {
        _rewardData->BaseUnitCount = static_cast<float>(crowd->GetNumberOfStickman());
    }
    _isReachedEndLevel = true;
}

// Shares its flag with WinLevel, so whichever comes first decides the attempt and later calls to
// either do nothing. The flag is set before the event, which covers listeners that call back in.
void PlaySceneController::LoseLevel() {
    if (_isLevelEnded) return;
    _isLevelEnded = true;
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelLose, {});
    Manager::Add("LoseScene", _rewardData);
    // Must come before the status name is read below, or a boss stage would be logged under its
    // earlier type. The test uses the unwrapped number, and stage 0 passes it too.
    if (_sessionData->StageID % GameConstants::LEVELS_PER_BOSS == 0)
        _rewardData->GameEndLevelType = EndLevelType::boss;

    const char* status = EndLevelTypeName(_rewardData->GameEndLevelType);
    FirebaseManager::LogEvent(
        Formatted(FirebaseEventNames::Gameplay_Lose_Stage_ID, _sessionData->StageID),
        {Parameter(FirebaseParaNames::play_time_sec, _sessionData->TimePlayedInSec),
         Parameter(FirebaseParaNames::unit_score, _rewardData->BaseUnitCount),
         Parameter(FirebaseParaNames::progress, _sessionData->DistanceTraveledPercent),
         Parameter(FirebaseParaNames::level_status, status),
         Parameter(FirebaseParaNames::bonus_unit, _rewardData->BonusUnit)});
    Debug::Log("Level lost: unit score " + std::to_string(_rewardData->BaseUnitCount) +
               ", status " + status + ", progress " +
               std::to_string(_sessionData->DistanceTraveledPercent) + ", bonus units " +
               std::to_string(_rewardData->BonusUnit));

    PlayerProgress& progress = *SaveManager::PlayerProgressData;
    // Counts attempts at the current stage, not time. The floor of 1 stands for the attempt just
    // lost, so a stored 0 or 1 becomes 2; the unlocked stage stays as it was.
    progress.TimePlayedPerLevel = OneMore(std::max(progress.TimePlayedPerLevel, 1));
    SaveManager::SavePlayerProgress();
}

// A null argument falls back to this session's own record, and the result scene and the log both
// use whichever was chosen.
void PlaySceneController::WinLevel(const std::shared_ptr<RewardData>& rewardData) {
    if (_isLevelEnded) return;
    _isLevelEnded = true;
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelWin, {});
    const std::shared_ptr<RewardData> reward = rewardData ? rewardData : _rewardData;
    Manager::Add("WinScene", reward);

    const int attempts = SaveManager::PlayerProgressData->TimePlayedPerLevel;
    // One divided by the attempts: a first-try win gives 1, a win after two losses 1/3. A stored
    // count of 0 or less is taken as 1, which avoids dividing by zero. It has to be read before
    // the count is reset below.
    const float firstWinRate = 1.0f / static_cast<float>(attempts > 0 ? attempts : 1);
    FirebaseManager::LogEvent(
        Formatted(FirebaseEventNames::Gameplay_Win_Stage_ID, _sessionData->StageID),
        {Parameter(FirebaseParaNames::first_win_rate, firstWinRate),
         Parameter(FirebaseParaNames::play_time_sec, _sessionData->TimePlayedInSec),
         Parameter(FirebaseParaNames::unit_score, reward->BaseUnitCount),
         Parameter(FirebaseParaNames::bonus_unit, reward->BonusUnit),
         Parameter(FirebaseParaNames::unit_left, reward->UnitLeft)});
    Debug::Log("Level won: first win rate " + std::to_string(firstWinRate) + ", unit score " +
               std::to_string(reward->BaseUnitCount) + ", units left " +
               std::to_string(reward->UnitLeft));

    // Saved unwrapped: winning stage 40 stores 41, which the next activation maps to asset 1. The
    // attempt count starts again at 1 for the new stage.
    SaveManager::PlayerProgressData->UnlockedLevel = OneMore(_sessionData->StageID);
    SaveManager::PlayerProgressData->TimePlayedPerLevel = 1;
    SaveManager::SavePlayerProgress();
}

// Like the getters below, returns whatever the scene reference holds, which may be null; Update
// checks the crowd and the level before using them.
CharacterController* PlaySceneController::GetCharacterController() const {
    return _characterController.Get();
}
LevelMaker* PlaySceneController::GetLevelMakerController() const {
    return _levelMaker.Get();
}
ThemeSetUpController* PlaySceneController::GetThemeController() const {
    return _themeMaker.Get();
}
InputManager* PlaySceneController::GetInputManager() const {
    return _inputManager.Get();
}
PlayerData* PlaySceneController::GetPlayerData() const {
    return _playerData.Get();
}

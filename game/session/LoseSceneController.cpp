/*
 * Turns the session's result into a lose screen, and one tap on its button into a payout, perhaps
 * an advert, and a fresh play scene. Activation passes the result to the set-up, which picks the
 * layout, fixes the reward and hooks up the button; the tap then credits that same stored amount.
 * Two flags guard the way out: _sceneEnded lets one tap through per set-up, and _reloading lets
 * one reload through, whichever advert callback asks for it.
 */
#include "game/session/LoseSceneController.h"

#include "game/audio/SoundVibrationManager.h"
#include "game/session/AdEvents.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/SaveManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CustomAdsController.h"
#include "services/analytics/TrackingManager.h"
#include "shell/GameSceneManager.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

using Kestrelway::AdsMediation::AdRequestOption;

namespace {
constexpr float kAppearSeconds = 0.4f;
}  // namespace

void LoseSceneController::Awake() {
    CheckSceneRefs(
        *this, "LoseSceneController",
        {SCENE_REF(_title), SCENE_REF(_rewardUI), SCENE_REF(_buttonUI), SCENE_REF(_normalLoseTitle),
         SCENE_REF(_normalLoseReward), SCENE_REF(_bossLoseTitle), SCENE_REF(_bossLoseReward),
         SCENE_REF(_rewardText), SCENE_REF(_tryAgainButton)});
    // The scene stack hears of the scene either way, so that it never waits for it.
    Controller::Awake();
}

void LoseSceneController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    // A screen missing a reference said so when it woke and stays disabled.
    if (!enabled()) return;
    SetUpLoseScene(data);
}

void LoseSceneController::SetUpLoseScene(const std::any& data) {
    _sceneEnded = false;
    // The pointer form of any_cast gives null instead of throwing when `data` is empty or holds
    // another type, so the caller must pass exactly a shared_ptr<RewardData>. The second test
    // catches a pointer of the right type that holds nothing.
    const auto* reward = std::any_cast<std::shared_ptr<RewardData>>(&data);
    if (reward == nullptr || *reward == nullptr) {
        Debug::LogError(
            "LoseSceneController: the scene was opened without the session's RewardData");
        return;
    }
    _rewardData = *reward;

    // Only a boss fight that was fought and lost earns something.
    const bool bossFightLost =
        _rewardData->GameEndLevelType == EndLevelType::boss && _rewardData->ReachedEndLevel;
    // A boss stage lost on the road has the boss type but ReachedEndLevel false, so it gets the
    // normal layout and 0.
    _finalReward = bossFightLost ? _rewardData->GetBossRewardValue(false) : 0.0f;
    _bossLoseTitle.Get()->SetActive(bossFightLost);
    _bossLoseReward.Get()->SetActive(bossFightLost);
    _normalLoseTitle.Get()->SetActive(!bossFightLost);
    _normalLoseReward.Get()->SetActive(!bossFightLost);
    SoundVibrationManager* sounds = SoundVibrationManager::Instance();
    if (sounds != nullptr)
        sounds->Vibrate(bossFightLost ? HapticPreset::Failure : HapticPreset::LightImpact);

    // Each group is set to zero before its tween starts, so it grows from nothing; OutBack carries
    // it a little past full size before it settles at 1.
    for (const Ref<GameObject>* group : {&_title, &_rewardUI, &_buttonUI}) {
        Transform* t = group->Get()->transform();
        t->SetLocalScale(Vector3(0.0f));
        DOScale(t, 1.0f, kAppearSeconds).SetEase(Ease::OutBack);
    }
    _rewardText.Get()->SetText(MathUtils::GetConvertedNumberToString(_finalReward));
    // Hooked up only past the checks above, so a tap on the button finds _finalReward already set.
    _tryAgainButton.Get()->onClick +=
        Callback<>(this, &LoseSceneController::TryAgainButtonFunction);
    if (sounds != nullptr) sounds->PlayLoseSound();
}

void LoseSceneController::TryAgainButtonFunction() {
    // The screen can stay up while an advert loads; without this a second tap would credit the
    // reward again.
    if (_sceneEnded) return;
    _sceneEnded = true;
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayButtonUISound();
    // Credited and saved before any advert is requested, so the coins do not depend on how the
    // advert ends. A normal loss takes the same path with 0.
    if (PlaySceneController* session = PlaySceneController::Instance()) {
        if (PlayerData* player = session->GetPlayerData()) {
            player->ChangeCoinValue(_finalReward);
            SaveManager::SavePlayerInventory();
        }
    }
    if (!CustomAdsController::CheckIfCanShowInterstial()) {
        ReloadPlayScene();
        return;
    }
    // The manager answers a load that failed with both callbacks; the reload happens once.
    AdsManager::Instance()->RequestAndShowInterstitial(
        AdPlacement::Inter_Replay,
        AdRequestOption(
            Callback<bool>(
                [this](bool loaded) {
                    // A successful load does nothing yet: the second callback reloads once the
                    // advert is done with.
                    if (loaded) return;
                    AdEvents::LogLoadFailed();
                    ReloadPlayScene();
                },
                this),
            Callback<bool>(
                [this](bool shown) {
                    // Only an advert that was really shown is counted, but the reload follows
                    // either way, or the player would be stuck here.
                    if (shown) {
                        TrackingManager::Instance()->TrackNumberOfInterClosedAndLogToFirebase();
                        AdEvents::LogImpression(AdPlacement::Inter_Replay);
                    }
                    ReloadPlayScene();
                },
                this),
            true));
}

void LoseSceneController::ReloadPlayScene() {
    // Unlike _sceneEnded, this is not cleared by a new set-up: once a reload has been asked for,
    // later calls on this object do nothing.
    if (_reloading) return;
    _reloading = true;
    GameSceneManager::LoadGamePlayScene();
}

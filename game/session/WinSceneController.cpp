/*
 * Runs the win screen from the session's result to the next play scene. Opening it picks a stair
 * or a boss layout, counts the reward up and pops the blocks in one after another. A tap on one of
 * the three buttons claims the reward, possibly by way of an advert, and every such path ends in
 * StartCollecting. That flies coins, credits the reward in parts as they land, saves the inventory
 * and loads the play scene. Two flags keep this single: one admits the first tap, the other the
 * first start of collecting.
 */
#include "game/session/WinSceneController.h"

#include <algorithm>

#include "game/art/UiCoinBurst.h"
#include "game/art/UiConfetti.h"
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

// The counting text takes this many steps, one every kCountStepSeconds.
constexpr float kCountSteps = 50.0f;
// Fifty steps of 0.02 s make the count last about one second, whatever the reward.
constexpr float kCountStepSeconds = 0.02f;
// The appearance: each block scales in over kAppearSeconds, kAppearGap after the one before.
constexpr float kAppearDelay = 0.3f;
constexpr float kAppearSeconds = 0.4f;
// Shorter than the scaling itself, so the blocks overlap: they start at about 0.3, 0.5 and 0.7 s,
// and the last is full size at about 1.1 s.
constexpr float kAppearGap = 0.2f;
// The claim button's pulse.
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.2f;
// The take-plain button shows this long after the buttons, its caption fading in to half
// opacity.
constexpr float kTakePlainDelay = 1.0f;
constexpr float kTakePlainFadeSeconds = 0.5f;
constexpr float kTakePlainAlpha = 0.5f;

void SetActive(const Ref<GameObject>& go, bool active) {
    go.Get()->SetActive(active);
}

std::string Format(float value) {
    return MathUtils::GetConvertedNumberToString(value);
}

}  // namespace

void WinSceneController::Awake() {
    CheckSceneRefs(
        *this, "WinSceneController",
        {SCENE_REF(_title), SCENE_REF(_rewardUI), SCENE_REF(_buttonsUI), SCENE_REF(_normalWinTitle),
         SCENE_REF(_normalReward), SCENE_REF(_normalWinButtons), SCENE_REF(_normalNextLevelButton),
         SCENE_REF(_normalRewardText), SCENE_REF(_bossWinTitle), SCENE_REF(_bossReward),
         SCENE_REF(_bossWinButtons), SCENE_REF(_claimRewardWithAd), SCENE_REF(_loseRewardButton),
         SCENE_REF(_loseItText), SCENE_REF(_arrow), SCENE_REF(_bossRewardText),
         SCENE_REF(_bossClaimRewardText), SCENE_REF(_coinCollectedEffect),
         SCENE_REF(_confetiEffect)});
    // The scene stack hears of the scene either way, so that it never waits for it.
    Controller::Awake();
}

void WinSceneController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    // A screen missing a reference said so when it woke and stays disabled.
    if (_isSceneSetUped || !enabled()) return;
    // Set before the set-up runs, so a later activation cannot subscribe the buttons a second time
    // or restart the count.
    _isSceneSetUped = true;
    SetUpWinScene(data);
}

// A boss win is laid out at once. A stair win may ask for an interstitial first, and then its
// layout and appearance wait for the load callback.
void WinSceneController::SetUpWinScene(const std::any& data) {
    // The pointer form of any_cast answers null for another type instead of throwing. The type
    // must match exactly: a plain RewardData or a raw pointer to one would be refused.
    const auto* reward = std::any_cast<std::shared_ptr<RewardData>>(&data);
    if (reward == nullptr || *reward == nullptr) {
        Debug::LogError(
            "WinSceneController: the scene was opened without the session's RewardData");
        return;
    }
    _rewardData = *reward;
    _title.Get()->transform()->SetLocalScale(Vector3(0.0f));
    // Both layouts are hidden first, so only the one chosen below is seen, and neither while an
    // advert loads.
    for (const Ref<GameObject>* part : {&_normalWinTitle, &_normalReward, &_normalWinButtons,
                                        &_bossWinTitle, &_bossReward, &_bossWinButtons})
        SetActive(*part, false);

    if (_rewardData->GameEndLevelType == EndLevelType::boss) {
        SetUpBossLayout();
        StartCoroutine(Co_ShowEndGameUI());
        return;
    }
    if (!CustomAdsController::CheckIfCanShowInterstial()) {
        SetUpStairLayout();
        StartCoroutine(Co_ShowEndGameUI());
        return;
    }
    AdsManager::Instance()->RequestAndShowInterstitial(
        AdPlacement::Inter_NextLevel,
        AdRequestOption(Callback<bool>(
                            [this](bool loaded) {
                                // A failed load is only logged: the screen is set up either way,
                                // or the player would be left with nothing to tap.
                                if (!loaded) AdEvents::LogLoadFailed();
                                SetUpStairLayout();
                                StartCoroutine(Co_ShowEndGameUI());
                            },
                            this),
                        Callback<bool>([](bool shown) {
                            if (!shown) return;
                            AdEvents::LogImpression(AdPlacement::Inter_NextLevel);
                            TrackingManager::Instance()->TrackNumberOfInterClosedAndLogToFirebase();
                        }),
                        true));
}

void WinSceneController::SetUpStairLayout() {
    SetActive(_normalWinTitle, true);
    SetActive(_normalReward, true);
    SetActive(_normalWinButtons, true);
    // Kept in a field because the collecting step pays from it later, after a boss claim may have
    // multiplied it.
    _finalReward = _rewardData->GetStairRewardValue();
    StartCoroutine(Co_SetRewardText(_normalRewardText, _finalReward));
    _normalNextLevelButton.Get()->onClick += Callback<>(this, &WinSceneController::NextLevel);
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->Vibrate(HapticPreset::Selection);
}

void WinSceneController::SetUpBossLayout() {
    SetActive(_bossWinTitle, true);
    SetActive(_bossReward, true);
    SetActive(_bossWinButtons, true);
    // Stays hidden until Co_ShowEndGameUI brings it in, a while after the claim button.
    _loseRewardButton.Get()->gameObject()->SetActive(false);
    _finalReward = _rewardData->GetBossRewardValue(true);
    StartCoroutine(Co_SetRewardText(_bossRewardText, _finalReward));
    _claimRewardWithAd.Get()->onClick += Callback<>(this, &WinSceneController::ClaimXReward);
    _loseRewardButton.Get()->onClick += Callback<>(this, &WinSceneController::LoseAdReward);
    Transform* arrow = _arrow.Get()->transform();
    arrow->SetLocalEulerAngles({0.0f, 0.0f, ARROW_START_ANGLE});
    // The tween has no end of its own; its handle is kept so that ClaimXReward can stop the arrow.
    _arrowSwing = DOLocalRotate(arrow, {0.0f, 0.0f, ARROW_END_ANGLE}, ARROW_SWING_TIME)
                      .SetLoops(-1, LoopType::Yoyo);
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->Vibrate(HapticPreset::Success);
}

void WinSceneController::Update() {
    // The caption follows the arrow only while it swings in the boss layout. After a claim it must
    // stop, since _finalReward may then already hold the multiplied sum and would be multiplied
    // again on screen.
    if (_rewardClaimed || !_arrow.Get()->activeInHierarchy()) return;
    _bossClaimRewardText.Get()->SetText(
        Format(_finalReward * static_cast<float>(GetMultiplierValueBasedOnArrow())));
}

// Zones are open at the lower end and closed at the upper: an angle of exactly X2_ZONE_FROM gives
// 5, not 2. Whatever falls in neither zone gives 3.
int WinSceneController::MultiplierAt(float angle) {
    if (angle > X2_ZONE_FROM && angle <= ARROW_START_ANGLE) return 2;
    if (angle > X5_ZONE_FROM && angle <= X2_ZONE_FROM) return 5;
    return 3;
}

int WinSceneController::GetMultiplierValueBasedOnArrow() const {
    return MultiplierAt(_arrow.Get()->transform()->localEulerAngles().z);
}

// Counts up from zero in equal steps: a reward of 500 climbs by 10. A reward of zero or less skips
// the loop and is written at once.
Coroutine WinSceneController::Co_SetRewardText(Ref<Text> text, float content) {
    float current = 0.0f;
    const float step = content / kCountSteps;
    while (content > current) {
        // The label is looked up again after every wait, as it may be gone by then.
        if (Text* label = text.Get()) label->SetText(Format(current));
        current += step;
        co_await WaitForSeconds(kCountStepSeconds);
    }
    // The loop stops short of the full sum and its steps may round, so the exact reward is written
    // last.
    if (Text* label = text.Get()) label->SetText(Format(content));
}

Coroutine WinSceneController::Co_ShowEndGameUI() {
    const bool boss = _rewardData->GameEndLevelType == EndLevelType::boss;
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance()) sounds->PlayWinSound();
    // Shrunk before the first wait, so that no block is seen at full size before its turn.
    for (const Ref<GameObject>* group : {&_title, &_rewardUI, &_buttonsUI})
        group->Get()->transform()->SetLocalScale(Vector3(0.0f));
    co_await WaitForSeconds(kAppearDelay);

    DOScale(_title.Get()->transform(), 1.0f, kAppearSeconds).SetEase(Ease::OutBack);
    co_await WaitForSeconds(kAppearGap);

    DOScale(_rewardUI.Get()->transform(), 1.0f, kAppearSeconds).SetEase(Ease::OutBack);
    if (!boss) _confetiEffect.Get()->Play();
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayPrizeOpenPanelSound();
    co_await WaitForSeconds(kAppearGap);

    // The pulse starts only once the block has finished scaling in.
    DOScale(_buttonsUI.Get()->transform(), 1.0f, kAppearSeconds)
        .SetEase(Ease::OutBack)
        .OnComplete(Callback<>(
            [this] {
                DOScale(_claimRewardWithAd.Get()->transform(), kPulseScale, kPulseSeconds)
                    .SetLoops(-1, LoopType::Yoyo);
            },
            this));
    // A stair win has a single button and is complete here; what follows belongs to the boss
    // layout.
    if (!boss) co_return;
    co_await WaitForSeconds(kTakePlainDelay);

    _loseRewardButton.Get()->gameObject()->SetActive(true);
    Text* caption = _loseItText.Get();
    // Made transparent first, so the fade starts from nothing rather than from the caption's own
    // opacity.
    caption->SetColor(caption->color().WithAlpha(0.0f));
    DOFade(caption, kTakePlainAlpha, kTakePlainFadeSeconds);
}

void WinSceneController::NextLevel() {
    if (_rewardClaimed) return;
    // The three button handlers share this flag, so the first tap decides and later taps on any of
    // them do nothing.
    _rewardClaimed = true;
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayButtonUISound();
    StartCollecting();
}

void WinSceneController::ClaimXReward() {
    if (_rewardClaimed) return;
    _rewardClaimed = true;
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayButtonUISound();
    // Stopped before the advert, so the multiplier read from the arrow afterwards is the one the
    // player tapped on.
    _arrowSwing.Kill();
    AdsManager::Reward(
        AdPlacement::Reward_Common,
        RewardDelegate(
            [this](RewardResult result) {
                if (result.type == RewardResult::Type::LoadFailed) {
                    AdEvents::LogLoadFailed();
                } else if (result.IsFinished()) {
                    TrackingManager::Instance()->TrackNumberOfRewardShownAndLogToFirebase();
                    // Only a finished advert multiplies: 700 with the arrow in the 5 zone becomes
                    // 3500. This must come before StartCollecting, which pays whatever the field
                    // holds.
                    _finalReward *= static_cast<float>(GetMultiplierValueBasedOnArrow());
                }
                // Reached on every result, so a failed or abandoned advert still pays the plain
                // reward.
                StartCollecting();
            },
            this));
}

void WinSceneController::LoseAdReward() {
    if (_rewardClaimed) return;
    _rewardClaimed = true;
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayButtonUISound();
    // When no interstitial may be shown, collecting starts at once with the reward unmultiplied.
    if (!CustomAdsController::CheckIfCanShowInterstial()) {
        StartCollecting();
        return;
    }
    // The manager answers a load that failed with both callbacks; collecting starts once.
    AdsManager::Instance()->RequestAndShowInterstitial(
        AdPlacement::Inter_NextLevel,
        AdRequestOption(
            Callback<bool>(
                [this](bool loaded) {
                    // After a good load the second callback carries on, once the advert's outcome
                    // is known.
                    if (loaded) return;
                    AdEvents::LogLoadFailed();
                    StartCollecting();
                },
                this),
            Callback<bool>(
                [this](bool shown) {
                    if (shown) {
                        AdEvents::LogImpression(AdPlacement::Inter_NextLevel);
                        TrackingManager::Instance()->TrackNumberOfInterClosedAndLogToFirebase();
                    }
                    // Outside the check above, so an advert that loaded but was not shown does not
                    // hold the player here.
                    StartCollecting();
                },
                this),
            true));
}

void WinSceneController::StartCollecting() {
    if (_isCollecting) return;
    _isCollecting = true;
    StartCoroutine(Co_CollectMoneyAndSwitchScene());
}

Coroutine WinSceneController::Co_CollectMoneyAndSwitchScene() {
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayCoinrewardSound();
    const bool boss = _rewardData->GameEndLevelType == EndLevelType::boss;
    // Coins fly from what the player was looking at: the claim button after a boss, the reward
    // text after a stair win.
    Transform* from =
        boss ? _claimRewardWithAd.Get()->transform() : _normalRewardText.Get()->transform();
    UiCoinBurst* burst = _coinCollectedEffect.Get();
    burst->transform()->SetPosition(from->position());
    // Both tallies are zeroed before the burst plays, since AddCoinToUI builds on them.
    _coinsLanded = 0;
    _creditedReward = 0.0f;
    burst->onParticleFinished += Callback<>(this, &WinSceneController::AddCoinToUI);
    burst->Play();
    co_await WaitForSeconds(COLLECT_TIME);

    burst = _coinCollectedEffect.Get();
    burst->Stop();
    // Unsubscribed before the full credit below. A coin landing after it would work out a smaller
    // sum due and take coins back from the player.
    burst->onParticleFinished -= Callback<>(this, &WinSceneController::AddCoinToUI);
    // Coins that did not land in time bring their part now.
    CreditUpTo(COIN_PARTS);
    // Saved after the last credit and before the scene changes, because changing the record in
    // memory does not store it.
    SaveManager::SavePlayerInventory();
    StopAllCoroutines();
    GameSceneManager::LoadGamePlayScene();
}

void WinSceneController::AddCoinToUI() {
    if (PlaySceneController::Instance() == nullptr) return;
    // Capped, so a burst with more particles than parts cannot credit beyond the reward.
    _coinsLanded = std::min(_coinsLanded + 1, COIN_PARTS);
    CreditUpTo(_coinsLanded);
    if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
        sounds->PlayCoinFlySound();
}

// Pays the difference between what the given number of parts is worth and what was already paid,
// so calling it again with the same number pays nothing.
void WinSceneController::CreditUpTo(int parts) {
    PlaySceneController* session = PlaySceneController::Instance();
    PlayerData* player = session != nullptr ? session->GetPlayerData() : nullptr;
    // Leaving before _creditedReward changes keeps the unpaid sum due for a later call.
    if (player == nullptr) return;
    // Each part is what the parts so far come to less what was credited: the parts add up to the
    // reward exactly, whatever its twentieths round to.
    const float due = parts >= COIN_PARTS ? _finalReward
                                          : _finalReward * static_cast<float>(parts) /
                                                static_cast<float>(COIN_PARTS);
    // With twenty parts and a reward of 500, the third coin makes 75 due; 50 was credited, so 25
    // is paid.
    const float part = due - _creditedReward;
    if (part == 0.0f) return;
    player->ChangeCoinValue(part);
    _creditedReward = due;
}

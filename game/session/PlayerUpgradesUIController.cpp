/*
 * Runs the purchase of the two menu upgrades. Start takes the player data from the play scene,
 * sets up both buttons and subscribes to their presses. A press goes through Buy, which pays with
 * coins or an advert and then calls the matching success method; that raises the level, saves,
 * refreshes both buttons and logs the event. _isUpgrading is held from the press until the
 * purchase succeeds or fails.
 */
#include "game/session/PlayerUpgradesUIController.h"

#include "game/audio/SoundVibrationManager.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/SaveManager.h"
#include "game/session/UpgradeButtonUIController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseParaNames.h"
#include "services/analytics/TrackingManager.h"
#include "utils/SceneRefs.h"

namespace {

constexpr int kUnitPriceStepLevel = 8;
constexpr int kIncomeMultipliedAbove = 8;

void PlayButtonSound() {
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance())
        sound->PlayButtonUISound();
}

}  // namespace

// The price jumps where the formula changes: level 7 costs 300 + 2100 = 2400, level 8 costs 1500 +
// 4000 = 5500.
float PlayerUpgradesUIController::GetUnitUpgradePrice(int level) {
    const float l = static_cast<float>(level);
    return level < kUnitPriceStepLevel ? 300.0f + 300.0f * l : 1500.0f + 500.0f * l;
}

// Level 8 still costs 4500 whatever the unit level; level 9 with unit level 5 costs 5000 * 6 =
// 30000.
float PlayerUpgradesUIController::GetIncomeUpgradePrice(int level, int unitLevel) {
    const float price = 500.0f + 500.0f * static_cast<float>(level);
    return level <= kIncomeMultipliedAbove ? price : price * static_cast<float>(unitLevel + 1);
}

void PlayerUpgradesUIController::Awake() {
    CheckSceneRefs(*this, "PlayerUpgradesUIController",
                   {SCENE_REF(_unitUpgradeButton), SCENE_REF(_incomeUpgradeButton)});
}

void PlayerUpgradesUIController::Start() {
    PlaySceneController* session = PlaySceneController::Instance();
    _playerData = session != nullptr ? session->GetPlayerData() : nullptr;
    if (!_playerData) {
        Debug::LogError("PlayerUpgradesUIController on \"" + gameObject()->name() +
                        "\": no play scene with player data; the upgrade buttons stay idle");
        // Returning here also leaves the buttons without listeners, so no press can reach the
        // missing player data.
        SetEnabled(false);
        return;
    }
    // Read once, so the offer of adverts stays the same for as long as this component lives. The
    // refreshes below pass it on to the buttons and need it set first.
    _isShowingAd = SaveManager::PlayerProgressData->UnlockedLevel > 2;
    RefreshUnitButton();
    RefreshIncomeButton();
    _unitUpgradeButton->_button->onClick.AddListener(
        Callback<>(this, &PlayerUpgradesUIController::UpgradeUnit));
    _incomeUpgradeButton->_button->onClick.AddListener(
        Callback<>(this, &PlayerUpgradesUIController::UpgradeIncome));
}

void PlayerUpgradesUIController::RefreshUnitButton() {
    _unitUpgradeLevel = _playerData->GetUnitUpgradeLevel();
    // The price is kept as well as shown, so a press charges the amount last put on the button.
    _unitUpgradePrice = GetUnitUpgradePrice(_unitUpgradeLevel);
    _unitUpgradeButton->SetUpButton(_unitUpgradeLevel, _unitUpgradePrice,
                                    _playerData->CheckIfEnoughCoin(_unitUpgradePrice),
                                    _isShowingAd);
}

void PlayerUpgradesUIController::RefreshIncomeButton() {
    _incomeUpgradeLevel = _playerData->GetIncomeUpgradeLevel();
    // Depends on the unit level too, so a unit upgrade can change this price.
    _incomeUpgradePrice =
        GetIncomeUpgradePrice(_incomeUpgradeLevel, _playerData->GetUnitUpgradeLevel());
    _incomeUpgradeButton->SetUpButton(_incomeUpgradeLevel, _incomeUpgradePrice,
                                      _playerData->CheckIfEnoughCoin(_incomeUpgradePrice),
                                      _isShowingAd);
}

// A second press while the first one's advert is out starts another purchase: only the income
// button waits for the one in progress.
void PlayerUpgradesUIController::UpgradeUnit() {
    Buy(_unitUpgradePrice, &PlayerUpgradesUIController::SuccessUpgradeUnit);
}

void PlayerUpgradesUIController::UpgradeIncome() {
    if (_isUpgrading) return;
    Buy(_incomeUpgradePrice, &PlayerUpgradesUIController::SuccessUpgradeIncome);
}

// With the coins, or for a finished advert when they are short and adverts are offered; an
// advert still loading keeps the purchase in progress.
void PlayerUpgradesUIController::Buy(float price, void (PlayerUpgradesUIController::*success)()) {
    // Set before the advert is requested, so that a result arriving at once can still clear it.
    _isUpgrading = true;
    if (_playerData->CheckIfEnoughCoin(price)) {
        // Coins go first: the success method saves the inventory and works out what is still
        // affordable, and both need the reduced total.
        _playerData->ChangeCoinValue(-price);
        (this->*success)();
    } else if (_isShowingAd) {
        // This path takes no coins; the finished advert is the whole payment.
        AdsManager::Reward(
            AdPlacement::Reward_Common,
            RewardDelegate(
                [this, success](RewardResult result) {
                    if (result.type == RewardResult::Type::Finished) {
                        TrackingManager::Instance()->TrackNumberOfRewardShownAndLogToFirebase();
                        (this->*success)();
                    } else if (result.type != RewardResult::Type::Loading) {
                        _isUpgrading = false;
                    }
                },
                this));
    } else {
        _isUpgrading = false;
    }
    // Sounds for each press that gets this far, even one that buys nothing. An income press turned
    // away by UpgradeIncome stays silent.
    PlayButtonSound();
}

void PlayerUpgradesUIController::SuccessUpgradeUnit() {
    // Must precede the saves, since it is what writes the new level into the record. The event at
    // the end therefore reports the level just reached.
    _playerData->UpgradeUnit();
    SaveManager::SavePlayerUpgrades();
    SaveManager::SavePlayerInventory();
    _unitUpgradeButton->PlayUpgradeEffect();
    RefreshUnitButton();
    // The income button needs it as well: there are fewer coins after a paid upgrade, and above
    // income level 8 its price rises with the unit level.
    RefreshIncomeButton();
    _isUpgrading = false;
    FirebaseManager::LogEvent(
        FirebaseEventNames::Home_MoreUnit_Upgrade,
        {Parameter(FirebaseParaNames::stage_id, SaveManager::PlayerProgressData->UnlockedLevel),
         Parameter(FirebaseParaNames::level_upgrade, _playerData->GetUnitUpgradeLevel())});
}

void PlayerUpgradesUIController::SuccessUpgradeIncome() {
    _playerData->UpgradeIncome();
    SaveManager::SavePlayerUpgrades();
    SaveManager::SavePlayerInventory();
    _incomeUpgradeButton->PlayUpgradeEffect();
    // The unit price has not changed, but the coins left may no longer cover it.
    RefreshUnitButton();
    RefreshIncomeButton();
    _isUpgrading = false;
    FirebaseManager::LogEvent(
        FirebaseEventNames::Home_MoreIncome_Upgrade,
        {Parameter(FirebaseParaNames::stage_id, SaveManager::PlayerProgressData->UnlockedLevel),
         Parameter(FirebaseParaNames::level_upgrade, _playerData->GetIncomeUpgradeLevel())});
}

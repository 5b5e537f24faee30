#pragma once
// The two upgrade buttons of the main menu: prices, whether each offers a purchase, a rewarded
// advert (from stage 3 on, when the coins fall short) or nothing, the upgrade itself and its
// analytics event.
#include "platform/core/Component.h"

class PlayerData;
class UpgradeButtonUIController;

class PlayerUpgradesUIController : public Component {
public:
    // Set in the scene.
    Ref<UpgradeButtonUIController> _unitUpgradeButton;
    Ref<UpgradeButtonUIController> _incomeUpgradeButton;

    // 300 + 300 L below level 8, then 1500 + 500 L.
    static float GetUnitUpgradePrice(int level);
    // 500 + 500 L up to level 8; above it, that times the unit level + 1.
    static float GetIncomeUpgradePrice(int level, int unitLevel);

    void Awake() override;
    void Start() override;

    void UpgradeUnit();
    void UpgradeIncome();

    bool IsUpgrading() const { return _isUpgrading; }
    bool IsShowingAd() const { return _isShowingAd; }
    float UnitUpgradePrice() const { return _unitUpgradePrice; }
    float IncomeUpgradePrice() const { return _incomeUpgradePrice; }

private:
    void RefreshUnitButton();
    void RefreshIncomeButton();
    void Buy(float price, void (PlayerUpgradesUIController::*success)());
    void SuccessUpgradeUnit();
    void SuccessUpgradeIncome();

    int _unitUpgradeLevel = 0;
    int _incomeUpgradeLevel = 0;
    float _unitUpgradePrice = 0.0f;
    float _incomeUpgradePrice = 0.0f;
    Ref<PlayerData> _playerData;
    bool _isShowingAd = false;
    bool _isUpgrading = false;
};

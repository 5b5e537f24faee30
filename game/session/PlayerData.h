#pragma once
// Coins, upgrade levels and the stickman colour of the play scene, with change notifications.
//
// Copied from the saved records when the object is created; every change is written back into the
// in-memory records (saving is the caller's, except for the colour) and announced.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Material.h"

class PlayerData : public Component {
public:
    int _unitUpgradeLevel = 0;
    int _incomeUpgradeLevel = 0;
    int _stickmanColorIndex = 0;
    float _coin = 0.0f;
    // The selectable stickman colours, set in the scene.
    std::vector<std::shared_ptr<Material>> _stickmanColors;
    std::shared_ptr<Material> _currentStickmanColor;

    Event<float> OnCoinChanged;
    Event<int> OnUnitUpgradeChanged;
    Event<int> OnIncomeUpgradeChaned;
    Event<std::shared_ptr<Material>> OnStickmanColorChanged;

    void Awake() override { SetUp(); }

    void SetUp();
    void UpgradeUnit();
    void UpgradeIncome();
    void ChangeCoinValue(float value);
    void ChangePlayerColor(int colorIndex);
    // A fresh copy of the chosen colour's material (also kept in _currentStickmanColor); a plain
    // white material, with a warning, when the index has no colour.
    std::shared_ptr<Material> GetCurrentColor();
    int GetUnitUpgradeLevel() const { return _unitUpgradeLevel; }
    int GetIncomeUpgradeLevel() const { return _incomeUpgradeLevel; }
    float GetCoin() const { return _coin; }
    int GetCurrentColorIndex() const { return _stickmanColorIndex; }
    bool CheckIfEnoughCoin(float price) const { return price <= _coin; }
};

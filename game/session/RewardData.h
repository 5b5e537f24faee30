#pragma once
// The result of an attempt: filled by the play session and the end segments, read by the result
// screens, which receive this very object.
#include <string>

enum class EndLevelType { classic = 0, boss = 1 };

// The enumerator's name, as analytics send it.
const char* EndLevelTypeName(EndLevelType type);

class RewardData {
public:
    bool IsWin = false;
    int CurrentLevel = 0;
    EndLevelType GameEndLevelType = EndLevelType::classic;
    bool ReachedEndLevel = false;
    float BaseUnitCount = 0.0f;
    int BonusUnit = 0;
    int UnitLeft = 0;
    float StairMultiplier = 1.0f;
    bool IsReachedChest = false;

    // Coins for a stair win: units × (multiplier + 0.1 per unit-upgrade level), plus the chest
    // bonus.
    float GetStairRewardValue() const;
    // Coins for a boss result: 500 + (stage / 4 × 200 − 200) on a win (the stage is not wrapped, so
    // this keeps growing), 50 on a loss.
    float GetBossRewardValue(bool isWin) const;

private:
    float _x5ChestReward = 250.0f;
    float _x10ChestReward = 500.0f;
    float _bossWinReward = 500.0f;
    float _bossLoseReward = 50.0f;
};

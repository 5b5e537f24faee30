/*
 * Works out the coins an attempt pays, by stairs or by boss, without changing the result it reads.
 */
#include "game/session/RewardData.h"

#include <cstdint>

#include "game/session/GameConstants.h"
#include "game/session/SaveManager.h"

const char* EndLevelTypeName(EndLevelType type) {
    return type == EndLevelType::boss ? "boss" : "classic";
}

float RewardData::GetStairRewardValue() const {
    const float upgrade = static_cast<float>(SaveManager::PlayerUpgradeData->UnitUpgradeLevel);
    float reward =
        BaseUnitCount * (StairMultiplier + GameConstants::INCOME_MULTIPLIER_FACTOR * upgrade);
    // A multiplier of exactly 6 still earns the smaller chest bonus.
    if (IsReachedChest) reward += StairMultiplier > 6.0f ? _x10ChestReward : _x5ChestReward;
    return reward;
}

float RewardData::GetBossRewardValue(bool isWin) const {
    if (!isWin) return _bossLoseReward;
    // In 64 bits, so that it keeps growing for every stage an int can name.
    const int64_t blocks = CurrentLevel / GameConstants::LEVELS_PER_BOSS;  // toward zero
    // With four stages to a boss, stage 4 gives one block and pays 500; stage 8 gives two and pays
    // 700.
    return _bossWinReward + static_cast<float>(blocks * 200 - 200);
}

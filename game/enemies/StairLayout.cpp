/*
 * Works out the stair's numbers from plain arguments and keeps no state, so calls may come in any
 * order. CloneCount builds on RowSizes, RowSpacing on WidthFactor, and Climb on RewardIndex.
 */
#include "game/enemies/StairLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kX5Steps = 21;
constexpr float kX5Start = 1.0f;
constexpr float kX5Increment = 0.2f;
constexpr int kX10ExtraSteps = 10;
constexpr float kX10Start = 5.0f;
constexpr float kX10Increment = 0.5f;

constexpr float kRowSpacing = 0.7f;
constexpr float kMinRowSpacing = 0.2f;
constexpr float kMaxRowSpacing = 1.0f;
constexpr int kMaxRewardIndex = 100;

}  // namespace

namespace StairLayout {

std::vector<float> Multipliers(StairType type) {
    std::vector<float> values;
    for (int i = 0; i < kX5Steps; ++i)
        values.push_back(kX5Start + kX5Increment * static_cast<float>(i));
    if (type == StairType::x10) {
        // Starts at 1 because the first loop already ended on 1 + 0.2 * 20 = 5; the next value is
        // 5.5.
        for (int i = 1; i <= kX10ExtraSteps; ++i)
            values.push_back(kX10Start + kX10Increment * static_cast<float>(i));
    }
    return values;
}

std::string Label(float multiplier) {
    char text[32];
    std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(multiplier));
    return text;
}

float WidthFactor(int index, int count) {
    if (count <= 0) return 1.0f;
    return static_cast<float>(count - 1 - index) * 0.5f / static_cast<float>(count) + 0.5f;
}

std::vector<int> RowSizes(int stickmen) {
    std::vector<int> rows;
    // Seven stickmen give rows of 1, 1, 2, 2, 3, which hold 9, so CloneCount answers 2. Zero or
    // fewer give no rows.
    for (int placed = 0; placed < stickmen;) {
        // Every size twice: 1, 1, 2, 2, 3, 3, ...
        const int size = static_cast<int>(rows.size()) / 2 + 1;
        rows.push_back(size);
        placed += size;
    }
    return rows;
}

int CloneCount(int stickmen) {
    int placed = 0;
    for (const int size : RowSizes(stickmen))
        placed += size;
    return placed - std::max(stickmen, 0);
}

float RowSpacing(int rowSize, int rowIndex, int steps, float stairWidth) {
    float spacing = kRowSpacing;
    const float limit = stairWidth * WidthFactor(rowIndex, steps);
    if (rowSize > 0 && kRowSpacing * static_cast<float>(rowSize) > limit)
        spacing = limit / static_cast<float>(rowSize);
    // Ten stickmen want 7 of width; with a limit of 4 they stand 0.4 apart. The clamp comes last,
    // so a very long row keeps 0.2 and exceeds the limit.
    return std::clamp(spacing, kMinRowSpacing, kMaxRowSpacing);
}

int RewardIndex(int rowsLeft, int steps, bool reachedChest) {
    const int last = std::max(steps - 1, 0);
    if (reachedChest) return last;
    // The last row lies on step rowsLeft - 1 and the reward is one below it: 5 rows give index 3,
    // and 1 row is held at 0.
    return std::min(std::clamp(rowsLeft - 2, 0, kMaxRewardIndex), last);
}

ClimbOutcome Climb(int steps, int rows) {
    ClimbOutcome outcome;
    // A row is left at every step passed, and the climb stops when either runs out.
    outcome.rowsLeft = std::min(steps, rows);
    // Equal counts miss the chest: 21 rows on 21 steps earn index 19, while 22 rows reach it and
    // earn 20.
    outcome.reachedChest = steps < rows;
    outcome.rewardIndex = RewardIndex(outcome.rowsLeft, steps, outcome.reachedChest);
    return outcome;
}

}  // namespace StairLayout

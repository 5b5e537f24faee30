#pragma once
// The numbers of the multiplier stair, apart from any object: the multiplier of each step, its
// label and width, the rows of the human pyramid a crowd forms, how far apart a row's stickmen
// stand, and where a climb ends.
//
// The pyramid is cut from the top: rows of 1, 1, 2, 2, 3, 3, ... stickmen, the last row completed
// with clones. Climbing, it leaves its bottom row on each step it passes; the climb ends when the
// rows or the steps run out, and a pyramid with more rows than the stair has steps goes on to the
// chest. The reward is the multiplier of the step below the last one a row was left at.
#include <cstdint>
#include <string>
#include <vector>

enum class StairType : int32_t { x5 = 0, x10 = 1 };

namespace StairLayout {

// Bottom first: x1.0 to x5.0 by 0.2 (21 steps), and for the x10 stair on to x10.0 by 0.5 (31).
std::vector<float> Multipliers(StairType type);
// "x" and the multiplier with one decimal: "x1.0", "x4.8", "x10.0".
std::string Label(float multiplier);
// The width of step `index` of `count` as a fraction of the full width: nearly 1 at the bottom,
// 0.5 at the top. Rows beyond the last step (on their way to the chest) get less.
float WidthFactor(int index, int count);

// The sizes of the pyramid's rows for `stickmen`, top first; the last one may need clones.
std::vector<int> RowSizes(int stickmen);
// Stickmen the last row lacks: the clones that complete it.
int CloneCount(int stickmen);
// The spacing of a row of `rowSize` stickmen that will be left on step `rowIndex` (0: the bottom
// row) of `steps` steps `stairWidth` wide: 0.7, squeezed to fit the step, held to 0.2 .. 1.
float RowSpacing(int rowSize, int rowIndex, int steps, float stairWidth);

// The step whose multiplier is the reward after `rowsLeft` rows were left on a stair of `steps`.
int RewardIndex(int rowsLeft, int steps, bool reachedChest);

struct ClimbOutcome {
    int rowsLeft = 0;  // one per step passed
    bool reachedChest = false;
    int rewardIndex = 0;
};
// Where a pyramid of `rows` rows ends on a stair of `steps` steps (both at least 1).
ClimbOutcome Climb(int steps, int rows);

}  // namespace StairLayout

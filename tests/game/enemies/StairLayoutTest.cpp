// The stair's numbers on their own: the steps' multipliers, labels and widths, the pyramid's rows,
// the squeeze of a wide row and where a climb ends.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/StairLayout.h"

namespace {

TEST(StairLayoutTest, TheX5StairRunsFromX1ToX5AndTheX10StairOnToX10) {
    const std::vector<float> x5 = StairLayout::Multipliers(StairType::x5);
    const std::vector<float> x10 = StairLayout::Multipliers(StairType::x10);
    ASSERT_EQ(x5.size(), 21u);
    ASSERT_EQ(x10.size(), 31u);
    for (size_t i = 0; i < x5.size(); ++i) {
        EXPECT_FLOAT_EQ(x5[i], 1.0f + 0.2f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(x10[i], x5[i]) << "the x10 stair starts as the x5 one, step " << i;
    }
    EXPECT_FLOAT_EQ(x10[21], 5.5f);
    EXPECT_FLOAT_EQ(x10[30], 10.0f);
    const std::pair<float, const char*> labels[] = {{x5[0], "x1.0"},   {x5[2], "x1.4"},
                                                    {x5[19], "x4.8"},  {x5[20], "x5.0"},
                                                    {x10[21], "x5.5"}, {x10[30], "x10.0"}};
    for (const auto& [value, text] : labels)
        EXPECT_EQ(StairLayout::Label(value), text);
}

TEST(StairLayoutTest, StepsNarrowFromNearlyFullWidthToHalf) {
    EXPECT_FLOAT_EQ(StairLayout::WidthFactor(0, 21), 20.0f * 0.5f / 21.0f + 0.5f);
    EXPECT_FLOAT_EQ(StairLayout::WidthFactor(20, 21), 0.5f);
    EXPECT_FLOAT_EQ(StairLayout::WidthFactor(30, 31), 0.5f);
    EXPECT_GT(StairLayout::WidthFactor(10, 21), StairLayout::WidthFactor(11, 21));
}

TEST(StairLayoutTest, RowsOfEachSizeTwiceTheLastCompletedWithClones) {
    struct Case {
        int stickmen;
        std::vector<int> rows;
        int clones;
    };
    const Case cases[] = {
        {0, {}, 0},
        {1, {1}, 0},
        {2, {1, 1}, 0},
        {6, {1, 1, 2, 2}, 0},
        {7, {1, 1, 2, 2, 3}, 2},
        {9, {1, 1, 2, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StairLayout::RowSizes(c.stickmen), c.rows) << c.stickmen;
        EXPECT_EQ(StairLayout::CloneCount(c.stickmen), c.clones) << c.stickmen;
    }
    // 121 = 11 x 11 make 21 rows exactly; one more opens a 22nd row of 11, 10 of them clones.
    EXPECT_EQ(StairLayout::RowSizes(121).size(), 21u);
    EXPECT_EQ(StairLayout::RowSizes(122).size(), 22u);
    EXPECT_EQ(StairLayout::CloneCount(122), 10);
    EXPECT_EQ(StairLayout::RowSizes(256).size(), 31u);
    EXPECT_EQ(StairLayout::RowSizes(257).size(), 32u);
}

TEST(StairLayoutTest, ARowTooWideForItsStepIsSqueezedWithinBounds) {
    struct Case {
        int rowSize, rowIndex, steps;
        float expected;
    };
    const Case cases[] = {
        {10, 20, 21, 0.6f},                      // 12 units x 0.5 = 6 for 10 stickmen
        {8, 20, 21, 0.7f},                       // 5.6 fits
        {1, 0, 21, 0.7f},   {40, 20, 21, 0.2f},  // 6 / 40 = 0.15, held at 0.2
        {3, 40, 21, 0.2f},                       // a row beyond the last step, bound for the chest
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StairLayout::RowSpacing(c.rowSize, c.rowIndex, c.steps, 12.0f), c.expected)
            << c.rowSize << " on step " << c.rowIndex;
    // Even a stair far too narrow never packs a row tighter than 0.2, nor a roomy one wider than 1.
    EXPECT_FLOAT_EQ(StairLayout::RowSpacing(2, 0, 21, -5.0f), 0.2f);
    EXPECT_LE(StairLayout::RowSpacing(1, 0, 21, 1000.0f), 1.0f);
}

TEST(StairLayoutTest, TheClimbEndsWhereRowsOrStepsRunOut) {
    struct Case {
        int steps, rows;
        int rowsLeft;
        bool chest;
        int reward;
    };
    const Case cases[] = {
        {21, 1, 1, false, 0},     // one stickman: left at the foot, x1.0
        {21, 4, 4, false, 2},     // six stickmen: x1.4
        {21, 21, 21, false, 19},  // the last row on step 20 pays step 19 (x4.8)
        {21, 22, 21, true, 20},   // from 122 stickmen on: the chest, x5.0
        {31, 31, 31, false, 29}, {31, 32, 31, true, 30},  // from 257 stickmen on: the chest, x10.0
    };
    for (const Case& c : cases) {
        const StairLayout::ClimbOutcome outcome = StairLayout::Climb(c.steps, c.rows);
        EXPECT_EQ(outcome.rowsLeft, c.rowsLeft) << c.rows << " rows on " << c.steps;
        EXPECT_EQ(outcome.reachedChest, c.chest) << c.rows << " rows on " << c.steps;
        EXPECT_EQ(outcome.rewardIndex, c.reward) << c.rows << " rows on " << c.steps;
    }
}

}  // namespace

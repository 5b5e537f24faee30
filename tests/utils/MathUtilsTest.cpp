/*
 * Checks the formation, circle and number-label helpers of MathUtils against figures worked out by
 * hand. The formation tests compare single positions through ExpectNear, which allows for
 * rounding, and then measure the distance between all pairs of a larger formation. The circle test
 * seeds the shared random generator before it draws, so its points are the same on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "utils/MathUtils.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MathUtilsFormationTest, RingsFillCornersFirstThenEdgesAndStopMidRing) {
    struct Case {
        size_t count;
        size_t index;
        Vector3 expected;
    };
    // About 1.732, the height of ring 2's corners at 60° and 120°, which lie at x 1 and -1. The
    // point midway between them is (0, 0, h), index 13: one centre, six of ring 1 and six corners
    // come before it.
    const float h = std::sqrt(3.0f);  // 2 * sin 60°
    const std::vector<Case> cases = {
        {0, 0, {0, 0, 0}},                              // no stickmen still give the centre
        {1, 0, {0, 0, 0}},          {2, 1, {1, 0, 0}},  // ring 1 starts at 0°
        {7, 6, {0.5f, 0, -h / 2}},                      // the last corner of ring 1, at 300°
        {8, 7, {2, 0, 0}},                              // ring 2 starts at 0°, corners first
        {19, 13, {0, 0, h}},         // the first edge point: between 60° and 120°
        {19, 18, {1.5f, 0, h / 2}},  // the sixth edge runs from 360° to 420°
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " stickmen, index " << c.index);
        const std::vector<Vector3> positions = MathUtils::FormationPositions(c.count, 1.0f);
        // A count of 0 still gives one position, so index 0 can be read in that case.
        ASSERT_EQ(positions.size(), std::max<size_t>(c.count, 1));
        ExpectNear(positions[c.index], c.expected);
    }
}

TEST(MathUtilsFormationTest, SpacingScalesEveryRingAndPositionsNeverRepeat) {
    // 61 is 1 + 6 + 12 + 18 + 24. The elements are all zero; what counts is how many there are.
    const std::vector<int> stickmans(61);  // rings 1 to 4 full
    const std::vector<Vector3> positions = MathUtils::GetStickmanFormationPos(stickmans, 0.5f);
    ASSERT_EQ(positions.size(), 61u);
    // Index 7 is the first corner of ring 2, so it lies at twice the spacing: 2 * 0.5 = 1.
    ExpectNear(positions[7], {1.0f, 0, 0});
    for (size_t i = 0; i < positions.size(); ++i) {
        for (size_t j = i + 1; j < positions.size(); ++j)
            EXPECT_GT(glm::distance(positions[i], positions[j]), 0.49f) << i << " and " << j;
    }
}

TEST(MathUtilsCircleTest, RandomPointsLieOnTheGroundInsideTheRadius) {
    Random::InitState(7);
    float farthest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const Vector3 p = MathUtils::GetRandomCirclePos(3.0f);
        EXPECT_EQ(p.y, 0.0f);
        farthest = std::max(farthest, std::hypot(p.x, p.z));
    }
    EXPECT_LE(farthest, 3.0f + 1e-5f);
    EXPECT_GT(farthest, 2.5f);  // the whole disc, not a smaller one
    // The argument is an area: the square root of 100 / pi is 5.6419.
    EXPECT_NEAR(MathUtils::GetRadiusOfCircle(100.0f), 5.6419f, 1e-3f);
    EXPECT_EQ(MathUtils::GetRadiusOfCircle(0.0f), 0.0f);
}

}  // namespace

TEST(MathUtilsTest, ShortNumberFormatOfCoinLabels) {
    // Below 1000 the value is rounded to a whole number, so 999.6 gives "1000" without a suffix.
    // From 1000 on, the decimals follow from the size before rounding: two below 10000, one below
    // 100000, then none. That is why 9999 becomes "10.00k" and not "10.0k". A small negative
    // rounds to "0" with no minus sign.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},         {0.5f, "1"},         {80.0f, "80"},       {950.0f, "950"},
        {999.0f, "999"},     {999.6f, "1000"},    {1000.0f, "1.00k"},  {1234.0f, "1.23k"},
        {1250.0f, "1.25k"},  {9999.0f, "10.00k"}, {12500.0f, "12.5k"}, {15000.0f, "15.0k"},
        {125000.0f, "125k"}, {250000.0f, "250k"}, {-0.2f, "0"},        {-40.0f, "-40"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(MathUtils::GetConvertedNumberToString(value), text) << value;
    EXPECT_EQ(MathUtils::GetConvertedNumberToString(std::numeric_limits<float>::infinity()), "0");
    EXPECT_EQ(MathUtils::GetConvertedNumberToString(std::nanf("")), "0");
}

/*
 * Checks the random generator through its public calls: seeding, saving and restoring the state,
 * and the mappings from raw 32-bit output to floats, ints, and points in a disc or ball. The
 * generator is one shared state that each draw advances, so the tests start by seeding it or
 * setting a state, and the order of draws is part of what they check. Exact comparisons cover
 * replay, pinned values and the extreme outputs, while fixed-seed sampling covers bounds and
 * distribution.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Mixes every kind of draw so that a change in any one mapping shows.
std::vector<float> Draws(uint32_t seed) {
    // Seeding here makes the result depend on the seed alone, whatever was drawn before. Each of
    // the 50 passes adds 8 floats, so a run yields 400.
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::value());
        out.push_back(static_cast<float>(Random::Range(-7, 13)));
        out.push_back(Random::Range(-2.5f, 4.0f));
        const glm::vec2 c = Random::insideUnitCircle();
        const glm::vec3 s = Random::insideUnitSphere();
        out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z});
    }
    return out;
}

// A state whose next xoshiro128** output is `bits`: the output only depends on the second word,
// through rotl(s1 * 5, 7) * 9, which is invertible.
Random::State StateGiving(uint32_t bits) {
    // The steps undo the output function from the outside in: multiply by the inverse of 9, rotate
    // right by 7, multiply by the inverse of 5. For bits 0 the second word becomes 0, and the
    // nonzero other words keep the state from being all zero, which xoshiro can never leave.
    constexpr uint32_t kInverse9 = 954437177u;   // 9 * this == 1 mod 2^32
    constexpr uint32_t kInverse5 = 3435973837u;  // 5 * this == 1 mod 2^32
    const uint32_t rotated = bits * kInverse9;
    const uint32_t product = (rotated >> 7) | (rotated << 25);
    return Random::State{{1u, product * kInverse5, 2u, 3u}};
}

}  // namespace

TEST(RandomTest, SameSeedGivesSameSequenceAndStateReplays) {
    const std::vector<float> first = Draws(1234);
    EXPECT_EQ(first, Draws(1234));
    EXPECT_NE(first, Draws(1235));

    Random::InitState(99);
    // One draw moves the state off its freshly seeded value, so the replay below starts
    // mid-sequence.
    Random::value();
    const Random::State saved = Random::state();
    const float a = Random::value(), b = Random::Range(0.0f, 10.0f);
    const int c = Random::Range(0, 1000);
    Random::SetState(saved);
    // The replay must repeat the calls in the order used above, because each one takes the next
    // output.
    EXPECT_EQ(a, Random::value());
    EXPECT_EQ(b, Random::Range(0.0f, 10.0f));
    EXPECT_EQ(c, Random::Range(0, 1000));
}

// Pinned so that any change to the generator, seeding or mappings (which would change every
// recorded run and every seeded level, on every platform) is a deliberate one.
TEST(RandomTest, SequenceIsPinned) {
    // These values form one sequence from a single seed. Adding, removing or reordering a draw
    // shifts the expectations after it.
    Random::InitState(7);
    EXPECT_EQ(Random::value(), 0.419350535f);
    EXPECT_EQ(Random::value(), 0.361894697f);
    EXPECT_EQ(Random::value(), 0.696815789f);
    EXPECT_EQ(Random::Range(0, 100), 83);
    EXPECT_EQ(Random::Range(0, 100), 48);
    EXPECT_EQ(Random::Range(0, 100), 24);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), 0.549779296f);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), -0.85191071f);
    EXPECT_EQ(Random::insideUnitCircle(), glm::vec2(-0.783774614f, -0.238818347f));
    EXPECT_EQ(Random::insideUnitSphere(), glm::vec3(0.849215746f, 0.0529944897f, -0.434758604f));
}

TEST(RandomTest, ExtremeDrawsReachBothEndsAndNoFurther) {
    struct Case {
        uint32_t bits;
        float value;
        int intInZeroTen;
        float inRange;     // Range(-0.001f, 7.3f)
        float inReversed;  // Range(5.0f, 2.0f)
    };
    // The lowest output must land exactly on the first argument and the highest on the second,
    // even when the range is reversed. For ints the highest gives 9, since 10 is excluded.
    const Case cases[] = {
        {0x00000000u, 0.0f, 0, -0.001f, 5.0f},
        {0xFFFFFFFFu, 1.0f, 9, 7.3f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // The state is set again before each call because the previous draw has moved it on.
        Random::SetState(StateGiving(c.bits));
        EXPECT_EQ(Random::value(), c.value);
        Random::SetState(StateGiving(c.bits));
        EXPECT_EQ(Random::Range(0, 10), c.intInZeroTen);
        Random::SetState(StateGiving(c.bits));
        EXPECT_EQ(Random::Range(-0.001f, 7.3f), c.inRange);
        Random::SetState(StateGiving(c.bits));
        EXPECT_EQ(Random::Range(5.0f, 2.0f), c.inReversed);
    }
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random::InitState(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // One counter per possible value: {-3, 3} gives six, for -3 to 2. Subtracting in 64 bits
        // keeps a wide pair from overflowing int.
        std::vector<int> seen(static_cast<size_t>(static_cast<int64_t>(c.max) - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int r = Random::Range(c.min, c.max);
            // These must stop the test, not just record a failure, since r indexes the counters
            // below.
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            ++seen[static_cast<size_t>(static_cast<int64_t>(r) - c.min)];
        }
        for (int n : seen)
            EXPECT_GT(n, 0);
    }
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, too large for int. No lower check is needed, as an int
        // cannot be below INT_MIN.
        const int r = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(r, INT_MAX);
    }
}

TEST(RandomTest, EmptyOrReversedIntRangeAnswersMin) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The difference between these ends does not fit in an int, so the order has to be tested
    // without subtracting them.
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatRangeStaysInsideEitherOrder) {
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) {
        const float a = Random::Range(2.0f, 5.0f);
        ASSERT_GE(a, 2.0f);
        ASSERT_LE(a, 5.0f);
        const float b = Random::Range(5.0f, 2.0f);
        ASSERT_GE(b, 2.0f);
        ASSERT_LE(b, 5.0f);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::Range(1.25f, 1.25f), 1.25f);
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
    Random::InitState(21);
    int counts[10] = {};
    for (int i = 0; i < 100000; ++i)
        ++counts[Random::Range(0, 10)];
    // Each count has a standard deviation of about 95, so 600 leaves more than six of them.
    for (int n : counts)
        EXPECT_NEAR(n, 10000, 600);
}

// Uniform in area/volume: the inner half radius holds a quarter of the disc, an eighth of the ball.
TEST(RandomTest, PointsFillTheUnitDiscAndBall) {
    Random::InitState(17);
    constexpr int kSamples = 20000;
    int innerDisc = 0, innerBall = 0;
    double farthestDisc = 0.0, farthestBall = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        const glm::vec2 c = Random::insideUnitCircle();
        // Squared length, computed in double so that float rounding cannot push a point on the rim
        // over 1. The inner half radius is then 0.5 * 0.5 = 0.25.
        const double d = static_cast<double>(c.x) * static_cast<double>(c.x) +
                         static_cast<double>(c.y) * static_cast<double>(c.y);
        ASSERT_LE(d, 1.0);
        innerDisc += d <= 0.25;
        farthestDisc = std::max(farthestDisc, d);

        const glm::vec3 s = Random::insideUnitSphere();
        const double e = static_cast<double>(s.x) * static_cast<double>(s.x) +
                         static_cast<double>(s.y) * static_cast<double>(s.y) +
                         static_cast<double>(s.z) * static_cast<double>(s.z);
        ASSERT_LE(e, 1.0);
        innerBall += e <= 0.25;
        farthestBall = std::max(farthestBall, e);
    }
    EXPECT_NEAR(innerDisc / double(kSamples), 0.25, 0.02);
    EXPECT_NEAR(innerBall / double(kSamples), 0.125, 0.02);
    // A squared length above 0.99 covers about 1% of the disc, some 200 of the samples, so points
    // that stop short of the rim are noticed.
    EXPECT_GT(farthestDisc, 0.99);
    EXPECT_GT(farthestBall, 0.99);
}

#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Ease.h"

namespace {

struct Family {
    const char* name;
    Ease in, out, inOut;
    // Elastic curves mirror each other only at amplitude 1, where the phase shift is a quarter
    // period; at larger amplitudes the shift keeps their ends exact instead.
    float amplitude = Easing::kDefaultOvershoot;
};

const std::vector<Family> kFamilies = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, 1.0f},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Exact ends are what make a finished tween land on its value, so they are checked with ==.
// Each In curve is its Out curve turned half a turn, and each InOut is symmetric about the middle:
// a swapped or mistyped branch breaks one of these.
TEST(EaseTest, EveryCurveHasExactEndsAndItsFamilysSymmetry) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        for (Ease e : {f.in, f.out, f.inOut}) {
            EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
            EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
            EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
            EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        }
        auto eased = [&](Ease e, float t) { return Easing::Evaluate(e, t, f.amplitude); };
        for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 0.9f}) {
            EXPECT_NEAR(eased(f.in, t), 1.0f - eased(f.out, 1.0f - t), 1e-5f) << "t = " << t;
            EXPECT_NEAR(eased(f.inOut, t) + eased(f.inOut, 1.0f - t), 1.0f, 1e-5f) << "t = " << t;
        }
    }
    EXPECT_EQ(Easing::Evaluate(Ease::Linear, 0.3f), 0.3f);
}

TEST(EaseTest, PinnedValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
        float amplitude = Easing::kDefaultOvershoot;
    };
    const Case cases[] = {
        {Ease::OutBack, 0.5f, 1.0876975f},  // the win screen's pop, with the standard overshoot
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutElastic, 0.5f, 1.015625f, 1.0f},
        {Ease::InElastic, 0.5f, -0.015625f, 1.0f},
        // Below 1 the amplitude counts as 1.
        {Ease::OutElastic, 0.5f, 1.015625f, 0.2f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, c.amplitude), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
    // A larger overshoot pulls further.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3.0f), 1.0876975f);
}

}  // namespace

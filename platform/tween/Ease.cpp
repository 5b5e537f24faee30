/*
 * Computes easing curves as pure functions of progress, with no state kept between calls. Evaluate
 * settles both ends first and then picks the formula, so curves that only come close to 0 or 1
 * still land exactly. Out curves are their In curves turned half round, and the two-part InOut
 * curves join at 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/MathTypes.h"

namespace {

constexpr float kTwoPi = 2.0f * Math::kPi;

float OutBounce(float t) {
    // Four parabolic arcs, each a quarter of the height of the one before.
    constexpr float k = 7.5625f;
    // The arc factor is this width squared (2.75 * 2.75 = 7.5625), so the first arc reaches
    // exactly 1 at t = 1 / 2.75.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Measures t from the arc's lowest point. There the value is 0.75; at either edge, 0.5 /
        // 2.75 away, the square adds 0.25 and gives 1, so neighbouring arcs join without a jump.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of this amplitude pass through its end points.
float ElasticShift(float& amplitude, float period) {
    // An amplitude between 0 and 1 would hand asin a value above 1 and yield NaN. The raised
    // amplitude goes back through the reference because the callers multiply by it. At 1 both
    // branches agree: asin(1) is a quarter turn, hence a quarter period.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period) {
    if (period <= 0.0f) period = 0.3f;
    const float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (period <= 0.0f) period = 0.3f;
    const float s = ElasticShift(amplitude, period);
    // At t = 0 the shift makes the sine -1 / amplitude, so the curve starts at 1 - 1 = 0 for any
    // amplitude.
    return amplitude * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (period <= 0.0f) period = 0.45f;
    const float s = ElasticShift(amplitude, period);
    // Progress now runs from -1 to 1 with the middle at 0. There the wave is -1, so the first half
    // ends at 0.5 and the second begins at -0.5 + 1 = 0.5.
    t = t * 2.0f - 1.0f;
    const float wave = amplitude * std::sin((t - s) * kTwoPi / period);
    if (t < 0.0f) return -0.5f * std::exp2(10.0f * t) * wave;
    return 0.5f * std::exp2(-10.0f * t) * wave + 1.0f;
}

// Multiplies n - 1 times, so n must be at least 1: t = 0.5 with n = 3 gives 0.125.
float InPower(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

float OutPower(float t, int n) {
    return 1.0f - InPower(1.0f - t, n);
}

float InOutPower(float t, int n) {
    if (t < 0.5f) return InPower(2.0f * t, n) * 0.5f;
    // The second half is the first mirrored: t = 0.75 with n = 2 gives 1 - 0.25 * 0.5 = 0.875.
    return 1.0f - InPower(2.0f - 2.0f * t, n) * 0.5f;
}

}  // namespace

namespace Easing {

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // The exact ends are what make a finished tween land exactly on its value; NaN lands at 0.
    if (!(t > 0.0f)) return 0.0f;
    // Below here t lies strictly between 0 and 1, which also keeps the square roots of the
    // circular curves from going negative.
    if (t >= 1.0f) return 1.0f;
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Math::kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Math::kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(Math::kPi * t));
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // Near t = 0 this tends to 2^-10, about 0.001, and not to 0; the check at the top
            // closes that gap.
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
            return 0.5f * (std::sqrt(1.0f - (u - 2.0f) * (u - 2.0f)) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, s, period);
        case Ease::OutElastic:
            return OutElastic(t, s, period);
        case Ease::InOutElastic:
            return InOutElastic(t, s, period);
        case Ease::InBack:
            // Negative until t = s / (s + 1), about 0.63 with the default overshoot; t = 0.5 gives
            // about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // u runs from -1 to 0, which turns InBack half round: t = 0.5 gives about 1.088, past
            // the end value.
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // The overshoot is scaled so that each half pulls back as far as InBack does.
            const float k = s * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((k + 1.0f) * u - k);
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((k + 1.0f) * v + k) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a whole bounce into half the time and height; at t = 0.5 the
            // second half starts from OutBounce(0) = 0, giving 0.5.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a number that is no enumerator, such as a bad stored ease.
    return t;
}

}  // namespace Easing

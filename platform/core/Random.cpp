#include "platform/core/Random.h"

#include <random>

// A fused multiply-add rounds once instead of twice, so letting the compiler contract would give
// different points and bounds on machines with FMA. GCC keeps products separate in ISO mode.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace {

Random::State g_state;
bool g_seeded = false;

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

void Seed(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    g_state.words = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                     static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)};
    // xoshiro never leaves the all-zero state; splitmix64 cannot produce it for two outputs in a
    // row, but a state set from outside might.
    if (g_state.words == std::array<uint32_t, 4>{}) g_state.words[0] = 1;
    g_seeded = true;
}

void EnsureSeeded() {
    if (!g_seeded) Seed(std::random_device{}());
}

// 2^24 evenly spaced values with both ends reachable. The division is exactly rounded, so 0 and
// 2^24 - 1 land on 0.0 and 1.0 exactly on any IEEE machine.
float UnitFloat(uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

// A uniform integer below `bound` (> 0) without modulo bias (Lemire's multiply and reject).
uint32_t Below(uint32_t bound, uint32_t (*next)()) {
    uint64_t m = uint64_t{next()} * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = uint64_t{next()} * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// In [-1, 1], both ends included, so the unit boundary itself can come out.
float Signed() {
    return Random::value() * 2.0f - 1.0f;
}

// Exact: a float squared fits in a double's significand.
double Square(float v) {
    return static_cast<double>(v) * static_cast<double>(v);
}

}  // namespace

uint32_t Random::NextBits() {
    EnsureSeeded();
    auto& s = g_state.words;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

void Random::InitState(uint32_t seed) {
    Seed(seed);
}

Random::State Random::state() {
    EnsureSeeded();
    return g_state;
}

void Random::SetState(const State& state) {
    g_state = state;
    if (g_state.words == std::array<uint32_t, 4>{}) g_state.words[0] = 1;
    g_seeded = true;
}

float Random::value() {
    return UnitFloat(NextBits());
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The span of two int32 always fits in uint32; wrap-around arithmetic brings it back.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span, &Random::NextBits));
}

float Random::Range(float min, float max) {
    const float t = value();
    // Interpolating in double and clamping keeps both ends reachable and never steps outside them,
    // which a float lerp can do by one unit in the last place.
    const double v = static_cast<double>(min) +
                     (static_cast<double>(max) - static_cast<double>(min)) * static_cast<double>(t);
    const double lo = static_cast<double>(min < max ? min : max);
    const double hi = static_cast<double>(min < max ? max : min);
    return static_cast<float>(v < lo ? lo : (v > hi ? hi : v));
}

// Rejection from the enclosing square/cube: uniform, and unlike the polar forms it needs no
// sqrt/sin/cos, whose last bits differ between libm implementations.
glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const float x = Signed(), y = Signed();
        if (Square(x) + Square(y) <= 1.0) return {x, y};
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const float x = Signed(), y = Signed(), z = Signed();
        if (Square(x) + Square(y) + Square(z) <= 1.0) return {x, y, z};
    }
}

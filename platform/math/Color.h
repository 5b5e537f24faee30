/*
 * Colour arithmetic usable in constant expressions: bytes or floats go in, and blends, scalings
 * and products come out as new values. Nothing here holds a channel within its range, so sums and
 * overshooting blends may leave 0 to 1; Lerp clamps only the blend factor.
 */
#pragma once
// Colours as four floats from 0 to 1 (red, green, blue, alpha).
#include <algorithm>
#include <cstdint>

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // From 8-bit channels, as colours are written in assets.
    static constexpr Color FromBytes(uint8_t red, uint8_t green, uint8_t blue,
                                     uint8_t alpha = 255) {
        // Dividing by 255, not 256, lets a full byte reach exactly 1; 51 becomes 0.2.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    // Unclamped interpolation: tweens overshoot with some eases.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        // With t = 1.2, a channel going from 0 to 0.5 ends at 0.6.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Exact float comparison: colours that went through arithmetic may differ in the last bits.
    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Alpha is scaled too: opaque white times 0.5 has alpha 0.5. WithAlpha on the result restores
    // the opacity.
    friend constexpr Color operator*(const Color& c, float s) {
        return {c.r * s, c.g * s, c.b * s, c.a * s};
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
};

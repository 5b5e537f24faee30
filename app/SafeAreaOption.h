#pragma once
// The --safe-area option: how far a phone's notch and system bars reach in from the left, top,
// right and bottom edges of the drawable, in pixels ("0,120,0,60": a notch of 120 at the top, a
// bar of 60 at the bottom). The window and headless backends report the screen inside them as
// the safe area.
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/Screen.h"

inline constexpr int kMaxSafeAreaInset = 4096;

// Four whole numbers from 0 to kMaxSafeAreaInset separated by commas, nothing else (no signs, no
// spaces); nothing for anything else.
inline std::optional<ScreenInsets> ParseSafeArea(std::string_view text) {
    int values[4] = {};
    const char* at = text.data();
    const char* end = at + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
        if (at == end || *at < '0' || *at > '9') return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc() || values[i] > kMaxSafeAreaInset) return std::nullopt;
        at = next;
    }
    if (at != end) return std::nullopt;
    return ScreenInsets{values[0], values[1], values[2], values[3]};
}

// Whether the insets leave some of a width x height screen free.
inline bool SafeAreaFits(const ScreenInsets& insets, int width, int height) {
    return insets.left + insets.right < width && insets.top + insets.bottom < height;
}

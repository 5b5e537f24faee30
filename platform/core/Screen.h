#pragma once
// The screen the game draws on, in pixels. The backend sets it; headless it is a 1080 x 1920
// portrait phone unless a test sets another.
#include "platform/math/MathTypes.h"

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// How far notches, rounded corners and system bars reach in from each edge, in pixels.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // The part of the screen not covered by notches and rounded corners (origin bottom-left).
    static Rect safeArea() { return safeArea_; }
    static ScreenOrientation orientation() {
        return height_ >= width_ ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    }

    // Set by the backend (and tests). A safe area left empty is the whole screen.
    static void SetSize(int width, int height, float dpi = 400.0f);
    static void SetSafeArea(Rect area) { safeArea_ = area; }
    // The part of a width x height screen inside `insets` (origin bottom-left). Insets that meet
    // or cross leave a line of one pixel where they meet, never an area of negative size.
    static Rect InsetArea(int width, int height, const ScreenInsets& insets);

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 400.0f;
    static inline Rect safeArea_{0.0f, 0.0f, 1080.0f, 1920.0f};
};

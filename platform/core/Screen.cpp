#include "platform/core/Screen.h"

#include <algorithm>

void Screen::SetSize(int width, int height, float dpi) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    dpi_ = dpi;
    safeArea_ = {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

namespace {

// One axis: from `low` to `size - high`, kept inside the screen and at least a pixel long.
void Span(int size, int low, int high, float& start, float& length) {
    const int from = std::clamp(low, 0, size - 1);
    const int to = std::clamp(size - high, from + 1, size);
    start = static_cast<float>(from);
    length = static_cast<float>(to - from);
}

}  // namespace

Rect Screen::InsetArea(int width, int height, const ScreenInsets& insets) {
    Rect area;
    Span(std::max(1, width), insets.left, insets.right, area.x, area.width);
    Span(std::max(1, height), insets.bottom, insets.top, area.y, area.height);
    return area;
}

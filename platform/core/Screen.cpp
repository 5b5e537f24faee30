#include "platform/core/Screen.h"

#include <algorithm>

void Screen::SetSize(int width, int height, float dpi) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    dpi_ = dpi;
    safeArea_ = {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

/*
 * Checks the scaling settings as they are set and turns a screen size into pixels per canvas unit.
 * The setters keep the reference sides positive and finite, which lets ComputeScaleFactor divide
 * by them without a check of its own.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    if (!(resolution.x > 0.0f && resolution.y > 0.0f) || !std::isfinite(resolution.x) ||
        !std::isfinite(resolution.y)) {
        Debug::LogWarning("CanvasScaler: the reference resolution must be positive; " +
                          std::to_string(resolution.x) + " x " + std::to_string(resolution.y) +
                          " is ignored.");
        return;
    }
    referenceResolution_ = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Debug::LogWarning("CanvasScaler: the scale factor must be positive; " +
                          std::to_string(factor) + " is ignored.");
        return;
    }
    constantScale_ = factor;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    // A side of zero would give a ratio of zero, whose logarithm is minus infinity.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
    const float wide = screenSize.x / referenceResolution_.x;
    const float tall = screenSize.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(wide, tall);
        case ScreenMatchMode::Shrink:
            return std::max(wide, tall);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float logWide = std::log2(wide);
    const float logTall = std::log2(tall);
    // With a 1080 x 1920 reference on a 2160 x 1920 screen, wide is 2 and tall is 1, so the
    // logarithms are 1 and 0. A match of 0.5 blends them to 0.5 and gives about 1.41, where a
    // plain average would give 1.5.
    return std::exp2(logWide + (logTall - logWide) * match_);
}

#pragma once
// Sets how many screen pixels a canvas unit takes, so that one layout fits every screen. Sits on
// the canvas's object; the canvas reads it whenever it lays itself out.
//
// With ScaleWithScreenSize and MatchWidthOrHeight the factor is blended between width and height
// on a logarithmic scale, as the common engines do: 0 follows the width, 1 the height, 0.5 keeps
// the area in proportion. Expand fits the whole reference resolution on the screen, Shrink fills
// the screen with it.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // Canvas units of the screen the layout was made for; both sides positive.
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1
    // The factor of ConstantPixelSize.
    float scaleFactor() const { return constantScale_; }
    void SetScaleFactor(float factor);

    // Screen pixels per canvas unit on a screen of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;

private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

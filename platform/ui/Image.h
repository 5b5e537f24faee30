#pragma once
// A sprite drawn over the rectangle. Sprites are named ("UI/ButtonGreen"); the name is looked up
// in the interface's sprite sheet once, when the image is first drawn after it was set.
//
// A simple image stretches the whole sprite over its rectangle. A sliced one keeps the sprite's
// border unscaled in the corners and along the edges and stretches the middle: a border pixel
// spans 1 / pixelsPerUnitMultiplier canvas units (so a higher multiplier draws smaller corners),
// and when the rectangle is smaller than two borders the corners shrink together, all by the
// same factor, so that round corners stay round (a panel of huge corners is a pill). A filled
// image draws only the part fillAmount says, from the side fillOrigin names
// (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: the starting edge, as the
// common engines number it).
#include <string>
#include <utility>

#include "platform/ui/Graphic.h"

struct SpriteInfo;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) {
        sprite_ = std::move(sprite);
        spriteInfo_ = nullptr;
    }
    // The sprite's place in the atlas, its size and border (looked up once per name set).
    const SpriteInfo& spriteInfo() const;
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier);  // at least 0.0001

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
    mutable const SpriteInfo* spriteInfo_ = nullptr;
};

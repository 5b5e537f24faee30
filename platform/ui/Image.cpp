#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ProceduralTextures.h"

void Image::SetFillAmount(float amount) {
    // A progress value computed from a zero-length road can be NaN; an empty bar is the safe read.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    pixelsPerUnitMultiplier_ = std::isnan(multiplier) ? 1.0f : std::max(multiplier, 1e-4f);
}

const SpriteInfo& Image::spriteInfo() const {
    if (spriteInfo_ == nullptr) spriteInfo_ = &ProceduralTextures::FindSprite(sprite_);
    return *spriteInfo_;
}

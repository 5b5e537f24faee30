/*
 * Looks up a block's overrides, answering zeros without a warning for an id never set.
 */
#include "platform/render/MaterialPropertyBlock.h"

Color MaterialPropertyBlock::GetColor(int id) const {
    const Color* c = colors_.Find(id);
    return c != nullptr ? *c : Color::clear();
}

float MaterialPropertyBlock::GetFloat(int id) const {
    const float* f = floats_.Find(id);
    return f != nullptr ? *f : 0.0f;
}

#include "platform/render/MaterialPropertyBlock.h"

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Color* c = colors_.Find(name);
    return c != nullptr ? *c : Color::clear();
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const float* f = floats_.Find(name);
    return f != nullptr ? *f : 0.0f;
}

/*
 * Keeps a light's numbers finite and in range, and the light registered while it is enabled.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

void Light::SetIntensity(float intensity) {
    // NaN and infinity fall back to the field's initial value; -2 becomes 0.
    intensity_ = std::isfinite(intensity) ? std::max(intensity, 0.0f) : 1.0f;
}

void Light::SetRange(float range) {
    range_ = std::isfinite(range) ? std::max(range, 0.0f) : 10.0f;
}

void Light::SetSpotAngle(float degrees) {
    spotAngle_ = std::isfinite(degrees) ? std::clamp(degrees, 1.0f, 179.0f) : 30.0f;
}

Vector3 Light::direction() const {
    return transform()->forward();
}

void Light::OnEnable() {
    detail::RenderRegistry::Add(this, slot_);
}

void Light::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
}

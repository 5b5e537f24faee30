/*
 * Holds one set of fog, ambient and sky values per boot and works out fog from it. Getters and
 * FogFactor read through S(), which falls back to constant defaults; setters write through Edit(),
 * which makes the boot's set on the first change and drops the change when there is no boot. Float
 * setters pass their input through Finite, so the fog arithmetic starts from finite numbers.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/BootService.h"

namespace {

// The fallbacks given to Finite in the setters repeat these defaults, so a default changed here
// has to be changed there too.
struct Settings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    Color skyboxColor{0.5f, 0.7f, 0.9f, 1.0f};
};

using Service = BootService<Settings>;

// The settings of this boot, as read: the defaults until something is set, and between boots.
const Settings& S() {
    static const Settings kDefaults;
    const Settings* s = Service::Current();
    return s != nullptr ? *s : kDefaults;
}

// The settings of this boot, to change: made by the boot's first change; null between boots.
Settings* Edit() {
    return Service::Get();
}

// Replaces NaN and both infinities. An infinite density, for one, would make density * 0 a NaN in
// FogFactor, and clamping does not remove a NaN.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::SetFog(bool enabled) {
    if (Settings* s = Edit()) s->fog = enabled;
}
// The reference is into the boot's settings or, before the first change, into the shared defaults;
// one taken that early does not follow later changes.
const Color& RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const Color& color) {
    if (Settings* s = Edit()) s->fogColor = color;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    if (Settings* s = Edit()) s->fogMode = mode;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    // A negative density becomes 0, which means no fog at any distance, while NaN or infinity
    // becomes the default 0.01.
    if (Settings* s = Edit()) s->fogDensity = std::max(0.0f, Finite(density, 0.01f));
}
float RenderSettings::fogStartDistance() {
    return S().fogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
    if (Settings* s = Edit()) s->fogStart = Finite(distance, 0.0f);
}
float RenderSettings::fogEndDistance() {
    return S().fogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
    if (Settings* s = Edit()) s->fogEnd = Finite(distance, 300.0f);
}
const Color& RenderSettings::ambientLight() {
    return S().ambientLight;
}
void RenderSettings::SetAmbientLight(const Color& color) {
    if (Settings* s = Edit()) s->ambientLight = color;
}
float RenderSettings::ambientIntensity() {
    return S().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float intensity) {
    if (Settings* s = Edit()) s->ambientIntensity = std::max(0.0f, Finite(intensity, 1.0f));
}
const Color& RenderSettings::skyboxColor() {
    return S().skyboxColor;
}
void RenderSettings::SetSkyboxColor(const Color& color) {
    if (Settings* s = Edit()) s->skyboxColor = color;
}

float RenderSettings::FogFactor(float distance) {
    const Settings& s = S();
    if (!s.fog) return 1.0f;
    // Negative and non-finite distances count as 0, at the camera.
    const float d = std::max(0.0f, Finite(distance, 0.0f));
    float f = 1.0f;
    switch (s.fogMode) {
        case FogMode::Linear: {
            // With start 0 and end 300, a surface at 75 keeps (300 - 75) / 300 = 0.75 of its
            // colour.
            const float span = s.fogEnd - s.fogStart;
            // Start and end at the same distance: a wall of fog there.
            f = std::abs(span) > 1e-6f ? (s.fogEnd - d) / span : (d < s.fogEnd ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-s.fogDensity * d);
            break;
        case FogMode::ExponentialSquared: {
            const float x = s.fogDensity * d;
            // Thinner near the camera than the plain exponential: at density 0.01 and distance 50,
            // x is 0.5 and f is exp(-0.25), about 0.78, against 0.61 for exp(-0.5).
            f = std::exp(-x * x);
            break;
        }
    }
    // Linear fog needs this: nearer than the start f exceeds 1, and past the end it is negative.
    return std::clamp(f, 0.0f, 1.0f);
}

// Blends from the fog colour towards the surface, so f = 1 leaves the surface's colour. The
// surface's alpha is put back afterwards, so fog does not change how transparent it is.
Color RenderSettings::ApplyFog(const Color& surface, float distance) {
    const float f = FogFactor(distance);
    const Color mixed = Color::Lerp(fogColor(), surface, f);
    return mixed.WithAlpha(surface.a);
}

// Looks up the current settings without making any: where there are none, reads already give the
// defaults.
void RenderSettings::Reset() {
    if (Settings* s = Service::Current()) *s = Settings();
}

#pragma once
// The look of the scene as a whole: fog, ambient light and the sky's colour. The values last for
// one engine boot and start from the defaults at every boot, as a newly opened scene would;
// between boots they read as the defaults and a change is dropped.
//
// Fog, as the backend applies it and FogFactor() computes it: a surface at distance d from the
// camera keeps the share f of its own colour and takes 1 - f of the fog colour, with
//   Linear:             f = (end - d) / (end - start)
//   Exponential:        f = exp(-density * d)
//   ExponentialSquared: f = exp(-(density * d)^2)
// clamped to 0 .. 1; without fog f is 1.
#include "platform/math/Color.h"

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool enabled);
    static const Color& fogColor();
    static void SetFogColor(const Color& color);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    static void SetFogDensity(float density);  // at least 0
    static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    static float fogEndDistance();
    static void SetFogEndDistance(float distance);

    static const Color& ambientLight();
    static void SetAmbientLight(const Color& color);
    static float ambientIntensity();
    static void SetAmbientIntensity(float intensity);
    // What a camera that clears to the sky (CameraClearFlags::Skybox) shows.
    static const Color& skyboxColor();
    static void SetSkyboxColor(const Color& color);

    // The share of a surface's own colour left at `distance` from the camera.
    static float FogFactor(float distance);
    // `surface` seen through the fog at `distance`.
    static Color ApplyFog(const Color& surface, float distance);

    // Back to the defaults (done at every boot by itself).
    static void Reset();
};

#pragma once
// A light of the scene. The game lights its scenes with one directional light, shining along the
// light object's forward axis; point and spot lights are kept for completeness of the model.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/RenderWorld.h"

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity);
    // Point and spot lights: how far they reach, in world units.
    float range() const { return range_; }
    void SetRange(float range);
    // Spot lights: the cone's full angle, degrees.
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees);
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }

    // The way the light shines: its object's forward axis, in world space.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::RenderRegistry;

    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
    detail::ServiceSlot slot_;
};

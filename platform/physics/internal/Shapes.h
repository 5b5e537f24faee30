#pragma once
// Colliders in world space, and the geometry between them that the narrow phase and the queries
// use: bounds, contacts between each pair of kinds, rays (Shapes.cpp).
#include <cstdint>

#include "platform/math/MathTypes.h"
#include "platform/physics/internal/SpatialHash.h"

namespace detail {

enum class ShapeType : uint8_t { Sphere, Capsule, Box };

// A collider in world space.
struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    Vector3 center{0.0f};            // the middle of the sphere, capsule segment or box
    float radius = 0.0f;             // sphere, capsule
    Vector3 axis{0.0f, 1.0f, 0.0f};  // capsule: unit direction of its segment
    float halfLength = 0.0f;         // capsule: half the segment between the two cap centres
    Vector3 halfExtents{0.0f};       // box
    glm::mat3 rotation{1.0f};        // box: its axes in world space, as columns
    bool axisAligned = false;        // box: its rotation is exactly none (most roads and walls)
};

// Normal from shape a towards shape b; separation negative while they overlap; the point lies
// midway between the two surfaces.
struct ShapeContact {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
    Vector3 point{0.0f};
};

Aabb ShapeBounds(const WorldShape& shape);
// Whether the shapes are closer than maxSeparation, and how.
bool CollideShapes(const WorldShape& a, const WorldShape& b, float maxSeparation,
                   ShapeContact& out);
// The shape's smallest radius or half extent.
float ShapeSize(const WorldShape& shape);
// The entry distance and normal of a ray (unit direction) into the shape within maxDistance. A
// ray starting inside the shape misses it.
bool RaycastShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
                  float maxDistance, float& distance, Vector3& normal);

}  // namespace detail

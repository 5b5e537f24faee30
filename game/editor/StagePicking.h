#pragma once
// Which stage object a ray (from the camera through a screen point) meets first, so that a mouse
// or a finger can pick it.
//
// It tests the ray against the world boxes of each live object's active renderers, part by
// part, rather than through the physics' ray cast: not every stage object has a collider
// the ray could meet (a pad row, an enemy group), the road's own colliders would stand in front
// of what lies on it, and the physics index only learns where an object went at its next step,
// while the editor moves objects between steps. The nearest part entered wins; a ray that starts
// inside a box meets it at distance 0.
#include <cstddef>
#include <optional>

#include "platform/math/Bounds.h"
#include "platform/render/Camera.h"

class GameObject;
class StageDocument;

namespace StagePicking {

// The world box around every active renderer under `object`; nothing when it draws nothing.
std::optional<Bounds> DrawnBounds(const GameObject& object);
// Where along `ray` it enters `box`, or nothing when it misses.
std::optional<float> Enter(const Ray& ray, const Bounds& box);
// The index of the entry whose live object the ray meets first.
std::optional<size_t> Pick(const StageDocument& document, const Ray& ray);

}  // namespace StagePicking

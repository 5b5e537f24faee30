#include "game/editor/StagePicking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/editor/StageDocument.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace StagePicking {

std::optional<Bounds> DrawnBounds(const GameObject& object) {
    std::optional<Bounds> out;
    for (const Renderer* renderer : object.GetComponentsInChildren<Renderer>()) {
        if (!renderer->enabled() || renderer->drawnMesh() == nullptr) continue;
        const Bounds box = renderer->bounds();
        if (out) {
            out->Encapsulate(box);
        } else {
            out = box;
        }
    }
    return out;
}

std::optional<float> Enter(const Ray& ray, const Bounds& box) {
    // The slabs of the three axes; the ray is inside the box between the latest entry and the
    // earliest exit.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    const Vector3 low = box.min();
    const Vector3 high = box.max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (std::abs(direction) < 1e-12f) {
            if (origin < low[axis] || origin > high[axis]) return std::nullopt;
            continue;
        }
        float a = (low[axis] - origin) / direction;
        float b = (high[axis] - origin) / direction;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

std::optional<size_t> Pick(const StageDocument& document, const Ray& ray) {
    std::optional<size_t> picked;
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < document.objectCount(); ++i) {
        const GameObject* object = document.liveObject(i);
        if (object == nullptr || !object->activeInHierarchy()) continue;
        // Each part's own box: the box around a whole object (a bridge and its button far
        // before it) would stand in front of what lies between its parts.
        for (const Renderer* renderer : object->GetComponentsInChildren<Renderer>()) {
            if (!renderer->enabled() || renderer->drawnMesh() == nullptr) continue;
            const std::optional<float> at = Enter(ray, renderer->bounds());
            if (at && *at < nearest) {
                nearest = *at;
                picked = i;
            }
        }
    }
    return picked;
}

}  // namespace StagePicking

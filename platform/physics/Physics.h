#pragma once
// The physics settings of a boot and the scene queries.
//
// Settings (gravity, the layer collision matrix, whether queries see triggers) live for one
// engine boot and start from the defaults at every boot; while no engine runs they read as the
// defaults, and setting them does nothing. Queries see the colliders where the last
// physics step left them, each tested with its current shape; colliders enabled since that step
// are seen too. After moving many colliders by hand between steps, SyncTransforms brings the
// whole index up to date.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries hit trigger colliders when they are not told (on by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Colliders on these two layers neither touch nor trigger each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest collider the ray enters within maxDistance. A ray that starts inside a collider
    // does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, in no particular order. The pointers are good
    // for the calling frame.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Re-reads every collider's transform into the query index now.
    static void SyncTransforms();
};

namespace detail {

// A component's place in the physics world. A copy (a clone) starts unregistered.
struct WorldIndex {
    static constexpr uint32_t kNone = ~0u;
    uint32_t value = kNone;

    WorldIndex() = default;
    WorldIndex(const WorldIndex&) {}
    WorldIndex& operator=(const WorldIndex&) { return *this; }
    bool valid() const { return value != kNone; }
};

}  // namespace detail

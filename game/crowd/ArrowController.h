#pragma once
// An arrow of a ranged crowd, from a pool.
//
// With a target it homes on a random point near the target crowd and, once there, flies on
// straight; without one it flies straight ahead, faster. It kills the first stickman of its hit
// layer that it touches and goes back to its pool at once; otherwise it goes back 1.5 s after
// launch, or when it leaves a ranger pad's zone (the player's forward volleys end there).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/MathTypes.h"

class ArrowController : public Component {
public:
    static constexpr float LIFETIME = 1.5f;
    static constexpr float REACH_DISTANCE = 0.8f;
    static constexpr float AIM_SPREAD = 3.0f;

    Ref<GameObject> _shootTarget;
    int _hitLayer = 0;
    Vector3 _offset{0.0f};
    float _shootSpeed = 65.0f;
    float _sameDirectionShootSpeed = 120.0f;
    bool _arrowReachTarget = false;

    // Called by the launcher right after it placed and turned the arrow; `target` may be null.
    void SetUpArrow(GameObject* target, int layer);
    // Takes an arrow from the pool of `arrowTemplate`, places and turns it and sets it up for
    // `target` and `layer`. False when the pool gives none (it says why) or the template has no
    // ArrowController (an error line names `shooter`).
    static bool Launch(GameObject* arrowTemplate, const Vector3& position,
                       const Quaternion& rotation, GameObject* target, int layer,
                       const GameObject& shooter);

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

#pragma once
// A killing part of an obstacle: every player stickman whose body touches the part's collider, or
// that enters it when it is a trigger, dies where it stands (with its effects, sound and
// vibration). A stickman dies once, however many parts it touches; enemy stickmen and anything
// else are left alone.
//
// A part that moves should sit under a kinematic Rigidbody, so that the physics sees it as a
// moving body rather than as scenery that jumps.
#include "platform/core/Component.h"

class Collider;
class Collision;
class GameObject;

class ObstacleColliderController : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;

private:
    static void Kill(GameObject* other);
};

#pragma once
// The hammer's swing: the animation its animator's states stand for, posed on this object (the
// hammer's pivot) after the animator has stepped each frame.
//
// The state table (MakeController) rests "Raised" until the trigger "start" slams the hammer
// down ("Slam", falling faster and faster onto the road, then lying there) and "stop" lifts it
// again ("Rise", eased both ways, back to "Raised"). The pose turns the pivot between its raised
// and its struck local angles.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Animator.h"

class HammerSwingClip : public Component {
public:
    static constexpr const char* RAISED_STATE = "Raised";
    static constexpr const char* SLAM_STATE = "Slam";
    static constexpr const char* RISE_STATE = "Rise";
    static constexpr float SLAM_TIME = 0.3f;
    static constexpr float RISE_TIME = 0.7f;

    // Set by the template.
    Ref<Animator> _animator;
    Vector3 _raisedAngles{0.0f};  // local Euler angles, degrees
    Vector3 _struckAngles{0.0f};

    // The hammer's state table, shared by every hammer.
    static std::shared_ptr<const AnimatorController> MakeController();

    void Awake() override;
    void LateUpdate() override;

    // How far down the hammer is: 0 raised, 1 on the road.
    float Lowered() const;
};

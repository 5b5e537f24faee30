#pragma once
// A camera position the camera rig can show: a priority, targets to follow and look at, a lens.
//
// The rig's brain (CameraBrain, on the real camera) shows the enabled virtual camera with the
// highest priority; among equals, the one activated (enabled) last. Activating or deactivating a
// virtual camera's object is how the game switches views.
//
// Each frame that a brain shows it, the virtual camera works out its pose:
//   position: with a Follow target, the target's position plus the follow offset, the offset
//     taken in world axes, in the target's axes, or in the target's axes turned only about the
//     world's up (the default, so a camera behind the crowd turns with the road but never rolls);
//     without one, the position of its own transform (which a tween may be moving);
//   rotation: with a LookAt target, looking from the position at the target (plus an offset);
//     without one, the rotation of its own transform.
// Damping eases the pose towards that goal: it covers 99 % of a sudden jump in the damping time.
// A camera that was not shown in the previous frame starts exactly on its goal. The pose is
// written back to the virtual camera's own transform where a target produced it, the way the
// common rigs do, so game code that reads the camera object's position sees the view.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/render/RenderWorld.h"

class CameraBrain;

class VirtualCamera : public Component {
public:
    enum class BindingMode { WorldSpace, LockToTarget, LockToTargetWithWorldUp };

    // What the camera shows: where from, which way, how wide.
    struct State {
        Vector3 position{0.0f};
        Quaternion rotation = Math::Identity();
        float fieldOfView = 60.0f;
    };

    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }

    const Vector3& followOffset() const { return followOffset_; }
    void SetFollowOffset(const Vector3& offset) { followOffset_ = offset; }
    BindingMode bindingMode() const { return bindingMode_; }
    void SetBindingMode(BindingMode mode) { bindingMode_ = mode; }
    // Added to the LookAt target's position.
    const Vector3& lookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(const Vector3& offset) { lookAtOffset_ = offset; }

    // Seconds; 0 is rigid. Negative values count as 0.
    float positionDamping() const { return positionDamping_; }
    void SetPositionDamping(float seconds);
    float rotationDamping() const { return rotationDamping_; }
    void SetRotationDamping(float seconds);

    // Vertical, degrees (1 .. 179).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);

    // The pose worked out the last time a brain showed this camera.
    const State& state() const { return runtime_.value.state; }
    // Whether a brain shows this camera now, as its live camera or as the one it blends from.
    bool isLive() const;
    // Higher for cameras activated more recently; ties of priority go to the higher.
    uint64_t activationOrder() const { return runtime_.value.activation; }

    // Works out this frame's pose once per frame (later calls in the same frame do nothing).
    // Brains call it; `deltaTime` is the brain's step.
    void UpdateState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::RenderRegistry;

    struct Runtime {
        State state;
        uint64_t activation = 0;
        int lastFrame = -2;  // the frame of the last UpdateState
    };

    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 followOffset_{0.0f, 0.0f, -10.0f};
    BindingMode bindingMode_ = BindingMode::LockToTargetWithWorldUp;
    Vector3 lookAtOffset_{0.0f};
    float positionDamping_ = 0.0f;
    float rotationDamping_ = 0.0f;
    float fieldOfView_ = 60.0f;
    detail::PerInstance<Runtime> runtime_;
    detail::ServiceSlot slot_;
};

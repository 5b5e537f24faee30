/*
 * Works out the pose of a virtual camera, at most once a frame: a goal from the targets or from
 * its own transform, then a damped step towards it from the pose of the previous frame. Position
 * comes first because the look direction is taken from the damped position. The result is kept in
 * the runtime state, which is both what a brain shows and where the next step starts.
 */
#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraBrain.h"

namespace {

// The share of the remaining way covered in `dt` with a damping of `seconds`, such that 99 % of
// a jump is covered in `seconds` whatever the frame rate.
float DampingShare(float dt, float seconds) {
    // No damping covers the whole way at once, and also avoids dividing by zero.
    if (seconds <= 0.0f) return 1.0f;
    constexpr float kLn100 = 4.6051702f;
    // With a damping of 0.5 s, one step of 0.5 s leaves 1 % of the way; two steps of 0.25 s leave
    // 10 % of 10 %, the same.
    return 1.0f - std::exp(-kLn100 * std::max(dt, 0.0f) / seconds);
}

Quaternion YawOnly(const Quaternion& rotation) {
    const Vector3 forward = rotation * Math::kForward;
    // A target facing straight up or down has no heading, so the offset is then taken in world
    // axes.
    if (forward.x * forward.x + forward.z * forward.z < 1e-12f) return Math::Identity();
    return Math::AngleAxis(glm::degrees(std::atan2(forward.x, forward.z)), Math::kUp);
}

uint64_t g_activations = 0;

}  // namespace

void VirtualCamera::SetPositionDamping(float seconds) {
    positionDamping_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void VirtualCamera::SetRotationDamping(float seconds) {
    rotationDamping_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void VirtualCamera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::isfinite(degrees) ? std::clamp(degrees, 1.0f, 179.0f) : 60.0f;
}

bool VirtualCamera::isLive() const {
    for (const CameraBrain* brain : RenderWorld::brains()) {
        if (brain->IsLive(this)) return true;
    }
    return false;
}

void VirtualCamera::UpdateState(float deltaTime) {
    Runtime& rt = runtime_.value;
    const int frame = Time::frameCount();
    if (rt.lastFrame == frame) return;
    // A gap of even one frame snaps to the goal. The initial lastFrame of -2 makes this hold on
    // frame 0 too.
    const bool snap = rt.lastFrame != frame - 1;
    rt.lastFrame = frame;

    Transform* self = transform();
    const Transform* followTarget = follow_.Get();
    const Transform* lookTarget = lookAt_.Get();

    Vector3 goalPosition = self->position();
    if (followTarget != nullptr) {
        Vector3 offset = followOffset_;
        if (bindingMode_ == BindingMode::LockToTarget) {
            offset = followTarget->rotation() * followOffset_;
        } else if (bindingMode_ == BindingMode::LockToTargetWithWorldUp) {
            // With the offset (0, 0, -10), a target facing +X is followed from 10 units on its -X
            // side, however it pitches or rolls.
            offset = YawOnly(followTarget->rotation()) * followOffset_;
        }
        goalPosition = followTarget->position() + offset;
    }
    const Vector3 position =
        snap ? goalPosition
             : glm::mix(rt.state.position, goalPosition, DampingShare(deltaTime, positionDamping_));

    Quaternion goalRotation = self->rotation();
    if (lookTarget != nullptr) {
        const Vector3 towards = lookTarget->position() + lookAtOffset_ - position;
        // Standing on the target there is no direction to look in; keep the last one.
        goalRotation =
            glm::dot(towards, towards) > 1e-10f ? Math::LookRotation(towards) : rt.state.rotation;
    }
    const Quaternion rotation = snap ? goalRotation
                                     : glm::slerp(rt.state.rotation, goalRotation,
                                                  DampingShare(deltaTime, rotationDamping_));

    rt.state.position = position;
    rt.state.rotation = glm::normalize(rotation);
    rt.state.fieldOfView = fieldOfView_;
    // Written back only where a target set the goal. Without one the transform is itself the goal,
    // and writing the damped pose into it would pull the goal back towards the camera.
    if (followTarget != nullptr) self->SetPosition(position);
    if (lookTarget != nullptr) self->SetRotation(rt.state.rotation);
}

void VirtualCamera::OnEnable() {
    // Counting before assigning makes the first activation 1, so 0 marks a camera that was never
    // enabled.
    runtime_.value.activation = ++g_activations;
    detail::RenderRegistry::Add(this, slot_);
}

void VirtualCamera::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
}

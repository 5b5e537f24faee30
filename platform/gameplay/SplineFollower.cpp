/*
 * Keeps a distance along a shared spline and turns it into a pose for the object. Update advances
 * the distance, the setters replace the spline, distance or offset, and each of these then goes
 * through UpdatePose.
 */
#include "platform/gameplay/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void SplineFollower::SetSpline(std::shared_ptr<Spline> spline) {
    spline_ = std::move(spline);
    // Reads spline_, as the parameter has been moved from. Without a spline the distance returns
    // to 0.
    distance_ = spline_ != nullptr ? std::clamp(distance_, 0.0f, spline_->length()) : 0.0f;
    UpdatePose();
}

void SplineFollower::SetFollowSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Debug::LogWarning("SplineFollower.followSpeed must be a number; keeping " +
                          std::to_string(followSpeed_));
        return;
    }
    followSpeed_ = speed;
}

void SplineFollower::SetDistance(float distance) {
    if (!std::isfinite(distance)) {
        Debug::LogWarning("SplineFollower.distance must be a number; keeping " +
                          std::to_string(distance_));
        return;
    }
    distance_ = std::clamp(distance, 0.0f, spline_ != nullptr ? spline_->length() : 0.0f);
    UpdatePose();
}

float SplineFollower::progress() const {
    if (spline_ == nullptr || spline_->length() <= 0.0f) return 0.0f;
    return distance_ / spline_->length();
}

bool SplineFollower::isAtEnd() const {
    // A spline of length 0 counts as at its end, although progress() gives 0 for it.
    return spline_ != nullptr && distance_ >= spline_->length();
}

void SplineFollower::SetOffset(const Vector3& offset) {
    offset_ = offset;
    UpdatePose();
}

void SplineFollower::UpdatePose() {
    // The setters may run before there is an object to place; Start then applies what they stored.
    if (spline_ == nullptr || gameObject() == nullptr) return;
    const Quaternion rotation = spline_->Rotation(distance_);
    const Vector3 position = spline_->Evaluate(distance_) + rotation * offset_;
    if (applyRotation_) {
        transform()->SetPositionAndRotation(position, rotation);
    } else {
        transform()->SetPosition(position);
    }
}

void SplineFollower::Start() {
    UpdatePose();
}

void SplineFollower::Update() {
    if (!follow_ || spline_ == nullptr) return;
    const float length = spline_->length();
    // Clamped again because the spline is shared and may have become shorter since the last step.
    const float before = std::clamp(distance_, 0.0f, length);
    // At distance 9.8 of 10, speed 5 and a step of 0.1 s reach 10.3, which is cut to 10 and counts
    // as an arrival.
    distance_ = std::clamp(before + followSpeed_ * Time::deltaTime(), 0.0f, length);
    UpdatePose();
    // Raised after the pose is set, so listeners see the object where it stopped.
    if (before < length && distance_ >= length) onEndReached.Invoke();
}

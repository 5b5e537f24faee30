#pragma once
// Carries its object along a spline at a follow speed (units of distance per second of game
// time), facing the way the spline runs.
//
// Every Update while following, the distance moves by followSpeed * Time::deltaTime(), is clamped
// to the spline (the follower stops at either end, it never wraps) and the object is placed at
// the spline point, turned to the spline's direction, plus `offset` in that frame (x to the
// right of the path, y up, z along it). Placement is in world space: the spline is in world
// coordinates. The end event is raised on the Update whose step arrives at the end, once per
// arrival: standing at the end raises nothing more, and moving back and arriving again raises it
// again.
//
// The spline is shared data (std::shared_ptr): the level builder makes it once, every follower
// and every copy made by Instantiate reads the same one.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/gameplay/Spline.h"

class SplineFollower : public Component {
public:
    const std::shared_ptr<Spline>& spline() const { return spline_; }
    // Keeps the distance (clamped to the new spline) and places the object at once.
    void SetSpline(std::shared_ptr<Spline> spline);

    float followSpeed() const { return followSpeed_; }
    // Any finite value; 0 holds the object where it is, negative moves it back.
    void SetFollowSpeed(float speed);
    bool follow() const { return follow_; }
    void SetFollow(bool follow) { follow_ = follow; }

    float distance() const { return distance_; }
    // Moves to `distance` (clamped) at once, without raising the end event.
    void SetDistance(float distance);
    // distance() as a fraction of the spline's length; 0 on an empty spline.
    float progress() const;
    bool isAtEnd() const;

    const Vector3& offset() const { return offset_; }
    void SetOffset(const Vector3& offset);
    bool applyRotation() const { return applyRotation_; }
    void SetApplyRotation(bool apply) { applyRotation_ = apply; }

    // Places the object where the spline says for the current distance.
    void UpdatePose();

    Event<> onEndReached;

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<Spline> spline_;
    float followSpeed_ = 0.0f;
    float distance_ = 0.0f;
    bool follow_ = true;
    bool applyRotation_ = true;
    Vector3 offset_{0.0f};
};

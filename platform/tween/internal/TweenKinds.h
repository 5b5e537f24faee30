#pragma once
// The kinds of tween: what a tween writes for a given eased progress.
//
// Each captures its start value when it starts (unless From gave one) and writes, for progress p
// in the leg it is in, start + change × p; incremental loops add the whole change once per
// finished loop. Progress 1 on the first loop writes the end value itself and progress 0 the start
// value itself, never a sum that rounding could leave a hair off them.
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/internal/TweenCore.h"

class Transform;

namespace detail {

template <class T>
T Difference(const T& a, const T& b) {
    return a - b;
}
inline Color Difference(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// A value read and written through a getter and a setter.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
               double duration)
        : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    bool SetFrom(const TweenValue& start) override {
        const T* value = std::get_if<T>(&start);
        if (value == nullptr) return false;
        start_ = *value;
        hasFrom_ = true;
        if (TargetAlive()) setter_(start_);
        return true;
    }

protected:
    bool Startup() override {
        if (!hasFrom_) start_ = getter_();
        change_ = Difference(end_, start_);
        return true;
    }
    void Render(double, double to, bool, bool) override {
        const LegPosition at = Split(to);
        const float p = ProgressAt(at);
        const int64_t done = loopType_ == LoopType::Incremental ? at.leg : 0;
        if (done == 0 && p == 1.0f) {
            setter_(end_);
        } else if (done == 0 && p == 0.0f) {
            setter_(start_);
        } else {
            setter_(start_ + change_ * (static_cast<float>(done) + p));
        }
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T start_{};
    T change_{};
    bool hasFrom_ = false;
};

// A rotation to Euler angles (see RotateMode), in world or local space.
class RotationTween final : public TweenCore {
public:
    RotationTween(Transform* target, const Vector3& end, double duration, RotateMode mode,
                  bool local);
    bool SetFrom(const TweenValue& start) override;

protected:
    bool Startup() override;
    void Render(double from, double to, bool first, bool withCallbacks) override;

private:
    Quaternion Read() const;
    void Write(const Quaternion& rotation) const;

    ObjectHandle transform_;
    Vector3 end_;
    RotateMode mode_;
    bool local_;
    bool hasFrom_ = false;
    Vector3 fromEuler_{0.0f};
    Quaternion startRotation_ = Math::Identity();
    Vector3 startEuler_{0.0f};
    Vector3 change_{0.0f};
};

// A rotation to a quaternion along the shortest arc, in world or local space.
class QuaternionTween final : public TweenCore {
public:
    QuaternionTween(Transform* target, const Quaternion& end, double duration, bool local);
    bool SetFrom(const TweenValue& start) override;

protected:
    bool Startup() override;
    void Render(double from, double to, bool first, bool withCallbacks) override;

private:
    ObjectHandle transform_;
    Quaternion end_;
    bool local_;
    bool hasFrom_ = false;
    Quaternion start_ = Math::Identity();
    Quaternion step_ = Math::Identity();  // start to end, for incremental loops
};

// A move to a point in hops: the straight move plus, on the y axis of its space, `numJumps`
// parabolic hops of height `jumpPower`, each ending on the straight line.
class JumpTween final : public TweenCore {
public:
    JumpTween(Transform* target, const Vector3& end, float jumpPower, int numJumps, double duration,
              bool local);
    bool SetFrom(const TweenValue& start) override;

protected:
    bool Startup() override;
    void Render(double from, double to, bool first, bool withCallbacks) override;

private:
    ObjectHandle transform_;
    Vector3 end_;
    float power_;
    int jumps_;
    bool local_;
    bool hasFrom_ = false;
    Vector3 start_{0.0f};
    Vector3 change_{0.0f};
};

// A punch: from the start value out by `punch` and back, swinging past the start by
// `elasticity` of each swing with the swings shrinking to nothing, ending on the start value.
// The number of swings is vibrato × duration, at least one out and one back.
class PunchTween final : public TweenCore {
public:
    enum class Property : uint8_t { LocalScale, LocalPosition };
    PunchTween(Transform* target, Property property, const Vector3& punch, double duration,
               int vibrato, float elasticity);

protected:
    bool Startup() override;
    void Render(double from, double to, bool first, bool withCallbacks) override;

private:
    ObjectHandle transform_;
    Property property_;
    Vector3 punch_;
    std::vector<float>
        swings_;  // multiples of the punch at evenly spaced waypoints, 0 at both ends
    Vector3 start_{0.0f};
};

}  // namespace detail

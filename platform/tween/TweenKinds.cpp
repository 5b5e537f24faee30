/*
 * Turns playback positions into transform changes for rotations, jumps and punches, and makes
 * tweens that work through a getter and a setter. In the transform kinds, Startup fixes the start
 * value when the tween first plays, unless SetFrom has already supplied one. Render then works out
 * the whole value from that start and the position, instead of adding to what the transform holds
 * now. Positions can therefore be rendered in any order without drift. The transform is looked up
 * through its handle at each use, since it may go away while the tween lives.
 */
#include "platform/tween/internal/TweenKinds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/tween/internal/TweenRunner.h"

namespace detail {

namespace {

// The downcast is unchecked and relies on the handle having been made from a Transform, as the
// constructors here do. A null result passes through, so callers test for it.
Transform* Resolve(const ObjectHandle& handle) {
    return static_cast<Transform*>(handle.Get());
}

// The turn from one angle to another that never exceeds half a turn. Exactly half a turn keeps
// the sign it was asked with, so a turn "to -180" goes the negative way.
float ShortestTurn(float from, float to) {
    // From 350 to 10 the difference is -340, and adding 360 gives a turn of 20. Both loops use
    // strict comparisons, which leaves 180 and -180 as they are.
    float turn = std::fmod(to, 360.0f) - from;
    while (turn > 180.0f)
        turn -= 360.0f;
    while (turn < -180.0f)
        turn += 360.0f;
    return turn;
}

Vector3 TurnTo(const Vector3& from, const Vector3& to, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) return to - from;
    return {ShortestTurn(from.x, to.x), ShortestTurn(from.y, to.y), ShortestTurn(from.z, to.z)};
}

float Wrap360(float degrees) {
    const float wrapped = Math::Repeat(degrees, 360.0f);
    // A result of 360 becomes 0, the same angle, so that it compares well with angles near 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Every rotation has two sets of Euler angles in our order, (x, y, z) and (180 - x, y + 180,
// z + 180). The one read back is not always the one the object was turned to, so interpolating
// from it can swing the object the long way round about all three axes; start from whichever set
// lies nearer the end instead.
Vector3 StartAnglesFor(const Quaternion& rotation, const Vector3& end, RotateMode mode) {
    // If the angles read are (0, 180, 180) and the end is (180, 0, 0), the other set is (180, 0,
    // 0). In Fast mode the first costs 540 degrees of turning and the second none, so the second
    // is used.
    const Vector3 read = Math::EulerAngles(rotation);
    const Vector3 other{Wrap360(180.0f - read.x), Wrap360(read.y + 180.0f),
                        Wrap360(read.z + 180.0f)};
    auto cost = [&](const Vector3& from) {
        const Vector3 turn = TurnTo(from, end, mode);
        return std::abs(turn.x) + std::abs(turn.y) + std::abs(turn.z);
    };
    // The small margin keeps the angles as read when both sets cost about the same, so rounding
    // does not decide.
    return cost(other) < cost(read) - 1e-3f ? other : read;
}

// A rotation applied `times` times over.
Quaternion Repeated(const Quaternion& step, int64_t times) {
    if (times == 0) return Math::Identity();
    const float angle = glm::angle(step);
    // A rotation this small has no dependable axis, so it counts as no turn. Writing the test as a
    // negation catches a NaN angle too.
    if (!(angle > 1e-6f)) return Math::Identity();
    return glm::angleAxis(angle * static_cast<float>(times), glm::axis(step));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

RotationTween::RotationTween(Transform* target, const Vector3& end, double duration,
                             RotateMode mode, bool local)
    : TweenCore(duration), transform_(target), end_(end), mode_(mode), local_(local) {}

Quaternion RotationTween::Read() const {
    const Transform* t = Resolve(transform_);
    if (t == nullptr) return Math::Identity();
    return local_ ? t->localRotation() : t->rotation();
}

void RotationTween::Write(const Quaternion& rotation) const {
    Transform* t = Resolve(transform_);
    if (t == nullptr) return;
    if (local_) {
        t->SetLocalRotation(rotation);
    } else {
        t->SetRotation(rotation);
    }
}

// Writes the start rotation at once, before the tween plays, and keeps the angles as given for
// Startup. A value of another type changes nothing and answers false.
bool RotationTween::SetFrom(const TweenValue& start) {
    const Vector3* euler = std::get_if<Vector3>(&start);
    if (euler == nullptr) return false;
    fromEuler_ = *euler;
    hasFrom_ = true;
    if (TargetAlive()) Write(Math::Euler(fromEuler_));
    return true;
}

bool RotationTween::Startup() {
    if (hasFrom_) {
        startRotation_ = Math::Euler(fromEuler_);
        startEuler_ = fromEuler_;
    } else {
        startRotation_ = Read();
        // Only these two modes interpolate Euler angles. The axis modes build on startRotation_
        // and don't need startEuler_.
        if (mode_ == RotateMode::Fast || mode_ == RotateMode::FastBeyond360)
            startEuler_ = StartAnglesFor(startRotation_, end_, mode_);
    }
    switch (mode_) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360:
            change_ = TurnTo(startEuler_, end_, mode_);
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // In the axis modes end_ is the turn itself, not a rotation to arrive at.
            change_ = end_;
            break;
    }
    return true;
}

// Scales the whole change by the loops already done plus the progress in this one. An incremental
// turn of 90 degrees in leg 2 at progress 0.5 gives 90 * 2.5 = 225 degrees from the start.
void RotationTween::Render(double, double to, bool, bool) {
    const LegPosition at = Split(to);
    const float p = ProgressAt(at);
    const int64_t done = loopType_ == LoopType::Incremental ? at.leg : 0;
    // Writes back the stored rotation itself, which avoids the rounding of a trip through Euler
    // angles.
    if (done == 0 && p == 0.0f) {
        Write(startRotation_);
        return;
    }
    const Vector3 turned = change_ * (static_cast<float>(done) + p);
    switch (mode_) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360:
            // At the end of the first leg the requested angles are used directly, so rounding in
            // start plus change can't leave the object slightly off.
            Write(done == 0 && p == 1.0f ? Math::Euler(end_) : Math::Euler(startEuler_ + turned));
            break;
        case RotateMode::WorldAxisAdd:
            // The order of the product decides the axes: a turn on the left acts about the world's
            // axes, and one on the right, as in the next case, about the object's own.
            Write(glm::normalize(Math::Euler(turned) * startRotation_));
            break;
        case RotateMode::LocalAxisAdd:
            Write(glm::normalize(startRotation_ * Math::Euler(turned)));
            break;
    }
}

// ---------------------------------------------------------------------------------------------

QuaternionTween::QuaternionTween(Transform* target, const Quaternion& end, double duration,
                                 bool local)
    : TweenCore(duration), transform_(target), end_(glm::normalize(end)), local_(local) {}

bool QuaternionTween::SetFrom(const TweenValue& start) {
    const Quaternion* rotation = std::get_if<Quaternion>(&start);
    if (rotation == nullptr) return false;
    // Normalized because the rotation comes from the caller and the later inverse and slerp expect
    // unit length.
    start_ = glm::normalize(*rotation);
    hasFrom_ = true;
    if (Transform* t = TargetAlive() ? Resolve(transform_) : nullptr) {
        if (local_) {
            t->SetLocalRotation(start_);
        } else {
            t->SetRotation(start_);
        }
    }
    return true;
}

bool QuaternionTween::Startup() {
    if (!hasFrom_) {
        const Transform* t = Resolve(transform_);
        // Answering false makes EnsureStarted kill the tween without running its kill callback.
        if (t == nullptr) return false;
        start_ = local_ ? t->localRotation() : t->rotation();
    }
    // The turn from start to end in the object's own frame, so that start_ * step_ gives end_.
    // Render repeats this step for incremental loops.
    step_ = glm::normalize(glm::inverse(start_) * end_);
    return true;
}

void QuaternionTween::Render(double, double to, bool, bool) {
    Transform* t = Resolve(transform_);
    if (t == nullptr) return;
    const LegPosition at = Split(to);
    const float p = ProgressAt(at);
    const int64_t done = loopType_ == LoopType::Incremental ? at.leg : 0;
    Quaternion value;
    // The exact start and end are written in the first leg, where slerp could add rounding.
    if (done == 0 && p == 0.0f) {
        value = start_;
    } else if (done == 0 && p == 1.0f) {
        value = end_;
    } else {
        // Incremental loops begin where the earlier ones ended. With a step of 90 degrees and two
        // loops done, this leg goes from 180 to 270 degrees past the start.
        const Quaternion from = done == 0 ? start_ : start_ * Repeated(step_, done);
        value = glm::normalize(glm::slerp(from, from * step_, p));
    }
    if (local_) {
        t->SetLocalRotation(value);
    } else {
        t->SetRotation(value);
    }
}

// ---------------------------------------------------------------------------------------------

JumpTween::JumpTween(Transform* target, const Vector3& end, float jumpPower, int numJumps,
                     double duration, bool local)
    : TweenCore(duration),
      transform_(target),
      end_(end),
      power_(jumpPower),
      jumps_(std::max(numJumps, 1)),
      local_(local) {}

// Moves the object at once and marks the start as given, so Startup won't replace it with the
// position the object has by then.
bool JumpTween::SetFrom(const TweenValue& start) {
    const Vector3* position = std::get_if<Vector3>(&start);
    if (position == nullptr) return false;
    start_ = *position;
    hasFrom_ = true;
    if (Transform* t = TargetAlive() ? Resolve(transform_) : nullptr) {
        if (local_) {
            t->SetLocalPosition(start_);
        } else {
            t->SetPosition(start_);
        }
    }
    return true;
}

bool JumpTween::Startup() {
    if (!hasFrom_) {
        const Transform* t = Resolve(transform_);
        if (t == nullptr) return false;
        start_ = local_ ? t->localPosition() : t->position();
    }
    // Worked out for a given start as well as one that was read, since SetFrom stores only the
    // start.
    change_ = end_ - start_;
    return true;
}

// Moves along the straight line from start to end and adds a row of equal hops to y. In an
// incremental loop the line continues by the whole change for each loop done, while the hops begin
// again.
void JumpTween::Render(double, double to, bool, bool) {
    Transform* t = Resolve(transform_);
    if (t == nullptr) return;
    const LegPosition at = Split(to);
    const float p = ProgressAt(at);
    const int64_t done = loopType_ == LoopType::Incremental ? at.leg : 0;
    Vector3 value;
    if (done == 0 && p == 1.0f) {
        value = end_;
    } else if (done == 0 && p == 0.0f) {
        value = start_;
    } else {
        value = start_ + change_ * (static_cast<float>(done) + p);
        // Overshooting eases stretch the line, not the hops.
        const float hops = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(jumps_);
        // The fraction of the current hop, from 0 up to 1. The parabola 4 * phase * (1 - phase) is
        // 0 at both ends and 1 in the middle, so with 2 jumps, progress 0.25 gives phase 0.5 and
        // the full power_. At whole hops the object is back on the line.
        const float phase = hops - std::floor(hops);
        value.y += power_ * 4.0f * phase * (1.0f - phase);
    }
    if (local_) {
        t->SetLocalPosition(value);
    } else {
        t->SetPosition(value);
    }
}

// ---------------------------------------------------------------------------------------------

PunchTween::PunchTween(Transform* target, Property property, const Vector3& punch, double duration,
                       int vibrato, float elasticity)
    : TweenCore(duration), transform_(target), property_(property), punch_(punch) {
    // A non-finite elasticity counts as 0, which means no swing to the opposite side.
    const float bounce = std::clamp(std::isfinite(elasticity) ? elasticity : 0.0f, 0.0f, 1.0f);
    const double wanted = std::max(0, vibrato) * duration;
    // vibrato is a rate per second, so 10 over half a second makes 5 swings. The lower limit of 2
    // keeps the divisor swings - 1 below from being zero, and the upper one bounds the table.
    const int swings = static_cast<int>(std::clamp(std::floor(wanted), 2.0, 1000.0));
    // One entry more than there are swings. The first and last stay 0, so the motion leaves from
    // the start value and returns to it.
    swings_.assign(static_cast<size_t>(swings) + 1, 0.0f);
    for (int k = 1; k < swings; ++k) {
        // Sizes fall evenly from 1, and even entries point the other way, scaled by bounce. Five
        // swings with a bounce of 1 give 0, 1, -0.75, 0.5, -0.25, 0.
        const float size = static_cast<float>(swings - k) / static_cast<float>(swings - 1);
        swings_[static_cast<size_t>(k)] = k % 2 == 1 ? size : -bounce * size;
    }
}

bool PunchTween::Startup() {
    const Transform* t = Resolve(transform_);
    if (t == nullptr) return false;
    start_ = property_ == Property::LocalScale ? t->localScale() : t->localPosition();
    return true;
}

// Reads the offset from the swing table and adds it to the start value. The loop number plays no
// part, so a punch returns to the same start in each loop, incremental ones included.
void PunchTween::Render(double, double to, bool, bool) {
    Transform* t = Resolve(transform_);
    if (t == nullptr) return;
    // An ease that overshoots would otherwise point outside the table.
    const float p = std::clamp(ProgressAt(Split(to)), 0.0f, 1.0f);
    Vector3 value = start_;
    // At either end the start value is written unchanged.
    if (p > 0.0f && p < 1.0f) {
        const float along = p * static_cast<float>(swings_.size() - 1);
        // The limit keeps k + 1 inside the table even if rounding brings along up to the last
        // index. For the five swings above, progress 0.5 gives along 2.5, halfway between -0.75
        // and 0.5, so -0.125 of the punch.
        const auto k = std::min(static_cast<size_t>(along), swings_.size() - 2);
        const float f = along - static_cast<float>(k);
        value += punch_ * (swings_[k] + (swings_[k + 1] - swings_[k]) * f);
    }
    if (property_ == Property::LocalScale) {
        t->SetLocalScale(value);
    } else {
        t->SetLocalPosition(value);
    }
}

// ---------------------------------------------------------------------------------------------

template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                     float duration, TweenTarget target) {
    // An empty std::function throws when called, so a missing one is reported here and the caller
    // gets a handle with id 0.
    if (!getter || !setter) {
        ReportBadTween("DOTween.To needs both a getter and a setter");
        return {};
    }
    // The runner takes ownership of the new tween and the caller gets only a handle. TweenSeconds
    // has by then made the duration finite and not negative.
    return TweenRunner::Launch(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter),
                                                               end, TweenSeconds(duration)),
                               std::move(target));
}

// The template's body is in this source file alone, so each value type needs its instantiation
// here, matching an extern declaration in Tween.h. A type added only to the header would fail to
// link.
template Tween MakeValueTween<float>(std::function<float()>, std::function<void(float)>,
                                     const float&, float, TweenTarget);
template Tween MakeValueTween<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                       const Vector2&, float, TweenTarget);
template Tween MakeValueTween<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                       const Vector3&, float, TweenTarget);
template Tween MakeValueTween<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>,
                                       const Vector4&, float, TweenTarget);
template Tween MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>,
                                     const Color&, float, TweenTarget);

}  // namespace detail

/*
 * Builds the tweens for a Transform's position, scale and rotation. Each shortcut first checks its
 * target, answering an empty handle if it is null, then takes one of two routes. Moves and scales
 * go through TransformTween, which wraps a getter and setter pair into a value tween; jumps,
 * rotations and punches construct their own core and pass it to Launch. Both routes bind the tween
 * to the target.
 */
#include "platform/tween/TweenShortcuts.h"

#include <string>

#include "platform/core/Transform.h"
#include "platform/tween/internal/TweenKinds.h"
#include "platform/tween/internal/TweenRunner.h"

namespace {

using detail::TweenRunner;

// Must come before any use of the target, as TransformTween reads its id straight away. The name
// goes into the report, so the message says which shortcut was called.
bool HasTarget(const Transform* target, const char* name) {
    if (target != nullptr) return true;
    detail::ReportBadTween(std::string(name) + " needs a target");
    return false;
}

Tween Launch(std::unique_ptr<detail::TweenCore> core, const Transform* target) {
    // The second member is the shared target, left empty because a Transform is tracked as an
    // engine object.
    return TweenRunner::Launch(std::move(core), detail::TweenTarget{target, {}});
}

// Position and scale go through the getter and setter kind, like any value.
Tween TransformTween(Transform* target, const Vector3& end, float duration,
                     Vector3 (*get)(const Transform&), void (*set)(Transform&, const Vector3&)) {
    // The closures keep the id instead of the pointer and look the object up on each call, so a
    // Transform destroyed while the tween exists is not touched through a stale address.
    const auto id = target->id();
    auto resolve = [id] { return static_cast<Transform*>(Object::Resolve(id)); };
    return detail::MakeValueTween<Vector3>(
        [resolve, get] {
            const Transform* t = resolve();
            // With the object gone there is no value to read, so zero stands in; the setter then
            // writes nothing.
            return t != nullptr ? get(*t) : Vector3(0.0f);
        },
        [resolve, set](Vector3 value) {
            if (Transform* t = resolve()) set(*t, value);
        },
        end, duration, detail::TweenTarget{target, {}});
}

}  // namespace

Tween DOMove(Transform* target, const Vector3& end, float duration) {
    if (!HasTarget(target, "DOMove")) return {};
    // The getter and setter have to work in the same space: the start value is read with one and
    // the results are written with the other. These captureless lambdas convert to the plain
    // function pointers that TransformTween takes.
    return TransformTween(
        target, end, duration, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

Tween DOLocalMove(Transform* target, const Vector3& end, float duration) {
    if (!HasTarget(target, "DOLocalMove")) return {};
    return TransformTween(
        target, end, duration, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

Tween DOScale(Transform* target, const Vector3& end, float duration) {
    if (!HasTarget(target, "DOScale")) return {};
    return TransformTween(
        target, end, duration, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

Tween DOScale(Transform* target, float end, float duration) {
    // Uniform scale: an end of 0.5 becomes (0.5, 0.5, 0.5). The null check is left to the overload
    // it calls.
    return DOScale(target, Vector3(end), duration);
}

Tween DOJump(Transform* target, const Vector3& end, float jumpPower, int numJumps, float duration) {
    if (!HasTarget(target, "DOJump")) return {};
    // The last argument picks the space, false for world and true for local; the rotation
    // shortcuts below use the same convention. The duration is converted with TweenSeconds here
    // because the core is built directly, whereas TransformTween hands its float on to
    // MakeValueTween.
    return Launch(std::make_unique<detail::JumpTween>(target, end, jumpPower, numJumps,
                                                      detail::TweenSeconds(duration), false),
                  target);
}

Tween DOLocalJump(Transform* target, const Vector3& end, float jumpPower, int numJumps,
                  float duration) {
    if (!HasTarget(target, "DOLocalJump")) return {};
    return Launch(std::make_unique<detail::JumpTween>(target, end, jumpPower, numJumps,
                                                      detail::TweenSeconds(duration), true),
                  target);
}

Tween DORotate(Transform* target, const Vector3& endEuler, float duration, RotateMode mode) {
    if (!HasTarget(target, "DORotate")) return {};
    // The angles are passed on as Euler angles together with the mode, not turned into a
    // quaternion first, so RotationTween still has the angles as they were given.
    return Launch(std::make_unique<detail::RotationTween>(
                      target, endEuler, detail::TweenSeconds(duration), mode, false),
                  target);
}

Tween DOLocalRotate(Transform* target, const Vector3& endEuler, float duration, RotateMode mode) {
    if (!HasTarget(target, "DOLocalRotate")) return {};
    return Launch(std::make_unique<detail::RotationTween>(
                      target, endEuler, detail::TweenSeconds(duration), mode, true),
                  target);
}

Tween DORotateQuaternion(Transform* target, const Quaternion& end, float duration) {
    if (!HasTarget(target, "DORotateQuaternion")) return {};
    // Takes no mode, unlike the Euler version: a quaternion names an orientation and cannot
    // express extra full turns.
    return Launch(std::make_unique<detail::QuaternionTween>(target, end,
                                                            detail::TweenSeconds(duration), false),
                  target);
}

Tween DOLocalRotateQuaternion(Transform* target, const Quaternion& end, float duration) {
    if (!HasTarget(target, "DOLocalRotateQuaternion")) return {};
    return Launch(std::make_unique<detail::QuaternionTween>(target, end,
                                                            detail::TweenSeconds(duration), true),
                  target);
}

Tween DOPunchScale(Transform* target, const Vector3& punch, float duration, int vibrato,
                   float elasticity) {
    if (!HasTarget(target, "DOPunchScale")) return {};
    // One core kind serves both punches, and the Property value tells it which member to drive.
    // `punch` is an offset from the current value, not an end value.
    return Launch(std::make_unique<detail::PunchTween>(
                      target, detail::PunchTween::Property::LocalScale, punch,
                      detail::TweenSeconds(duration), vibrato, elasticity),
                  target);
}

Tween DOPunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato,
                      float elasticity) {
    if (!HasTarget(target, "DOPunchPosition")) return {};
    // This drives the local position, so the offset is measured in the parent's space and a moving
    // parent carries the punch along.
    return Launch(std::make_unique<detail::PunchTween>(
                      target, detail::PunchTween::Property::LocalPosition, punch,
                      detail::TweenSeconds(duration), vibrato, elasticity),
                  target);
}

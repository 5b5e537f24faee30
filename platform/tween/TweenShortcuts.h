#pragma once
// Shortcuts: tweens of the common properties, named as the common tweening engines name them.
//
// Each takes its target first (what the common engines write as target.DOMove(...)), starts
// from the value the target has when the tween starts, is bound to its target (it dies quietly
// with it, and DOTween::Kill(target) finds it) and returns the tween's handle. A null target
// makes no tween: it logs a warning and answers an empty handle.
//
// Colour, fade, anchored-position and fill shortcuts are templates over any engine object with
// the matching members, so they need no UI or render header:
//   color() / SetColor(Color)                       DOColor; DOFade without alpha()
//   alpha() / SetAlpha(float)                       DOFade (opacity groups)
//   anchoredPosition() / SetAnchoredPosition(Vector2)   DOAnchorPos
//   fillAmount() / SetFillAmount(float)             DOFillAmount
// A target that is not an engine object (a material shared by several renderers) is given as a
// std::shared_ptr; the tween keeps it weakly and dies when the last owner lets it go.
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

class Transform;

// Position, world or local.
Tween DOMove(Transform* target, const Vector3& end, float duration);
Tween DOLocalMove(Transform* target, const Vector3& end, float duration);
// Moves to `end` in `numJumps` hops of height `jumpPower` along the y axis of the same space,
// landing exactly on `end`.
Tween DOJump(Transform* target, const Vector3& end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* target, const Vector3& end, float jumpPower, int numJumps,
                  float duration);

// Rotation to Euler angles in degrees, world or local (see RotateMode).
Tween DORotate(Transform* target, const Vector3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* target, const Vector3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
// Rotation to a quaternion along the shortest arc.
Tween DORotateQuaternion(Transform* target, const Quaternion& end, float duration);
Tween DOLocalRotateQuaternion(Transform* target, const Quaternion& end, float duration);

// Local scale.
Tween DOScale(Transform* target, const Vector3& end, float duration);
Tween DOScale(Transform* target, float end, float duration);

// Out by `punch` from the current value and back to it, swinging `vibrato` times a second and
// past the start by `elasticity` (0 to 1) of each swing. Vibrato 0 and elasticity 0 go out once
// and straight back.
Tween DOPunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

namespace detail {

template <class T>
concept ColorTweenable = requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept AlphaTweenable = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept AnchorTweenable = requires(T& t, const Vector2& p) {
    { t.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(p);
};
template <class T>
concept FillTweenable = requires(T& t, float f) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

// A value of an engine object's member, reached through the object's handle only while the
// object lives (the runner checks the target before every call).
template <class V, class T, class Get, class Set>
Tween MemberTween(T* target, const V& end, float duration, Get get, Set set, const char* name) {
    static_assert(std::is_base_of_v<Object, T>,
                  "give a target that is not an engine Object as a std::shared_ptr");
    if (target == nullptr) {
        ReportBadTween(std::string(name) + " needs a target");
        return {};
    }
    const Object* object = target;
    const auto id = object->id();
    auto resolve = [id]() -> T* { return static_cast<T*>(Object::Resolve(id)); };
    return MakeValueTween<V>(
        [resolve, get]() -> V {
            T* t = resolve();
            return t != nullptr ? V(get(*t)) : V{};
        },
        [resolve, set](V value) {
            if (T* t = resolve()) set(*t, value);
        },
        end, duration, TweenTarget{object, {}});
}

template <class V, class T, class Get, class Set>
Tween MemberTween(const std::shared_ptr<T>& target, const V& end, float duration, Get get, Set set,
                  const char* name) {
    if (target == nullptr) {
        ReportBadTween(std::string(name) + " needs a target");
        return {};
    }
    std::weak_ptr<T> weak = target;
    return MakeValueTween<V>(
        [weak, get]() -> V {
            const auto t = weak.lock();
            return t != nullptr ? V(get(*t)) : V{};
        },
        [weak, set](V value) {
            if (const auto t = weak.lock()) set(*t, value);
        },
        end, duration, TweenTarget{nullptr, std::weak_ptr<const void>(target)});
}

template <class V, class T, class Get, class Set>
Tween MemberTween(const Ref<T>& target, const V& end, float duration, Get get, Set set,
                  const char* name) {
    return MemberTween<V>(target.Get(), end, duration, std::move(get), std::move(set), name);
}

template <class P>
using Pointee = typename std::pointer_traits<std::remove_cvref_t<P>>::element_type;

// What each shortcut accepts as its target: a T*, a Ref<T> or a std::shared_ptr<T> to a T with
// the members.
template <class P>
concept ColorTarget = ColorTweenable<Pointee<P>>;
template <class P>
concept FadeTarget = AlphaTweenable<Pointee<P>> || ColorTweenable<Pointee<P>>;
template <class P>
concept AnchorTarget = AnchorTweenable<Pointee<P>>;
template <class P>
concept FillTarget = FillTweenable<Pointee<P>>;

}  // namespace detail

template <detail::ColorTarget P>
Tween DOColor(const P& target, const Color& end, float duration) {
    using T = detail::Pointee<P>;
    return detail::MemberTween<Color>(
        target, end, duration, [](T& t) { return Color(t.color()); },
        [](T& t, const Color& c) { t.SetColor(c); }, "DOColor");
}

// The alpha of an opacity group, or else the alpha of the target's colour (red, green and blue
// are left to whatever else changes them meanwhile).
template <detail::FadeTarget P>
Tween DOFade(const P& target, float end, float duration) {
    using T = detail::Pointee<P>;
    if constexpr (detail::AlphaTweenable<T>) {
        return detail::MemberTween<float>(
            target, end, duration, [](T& t) { return static_cast<float>(t.alpha()); },
            [](T& t, float a) { t.SetAlpha(a); }, "DOFade");
    } else {
        return detail::MemberTween<float>(
            target, end, duration, [](T& t) { return Color(t.color()).a; },
            [](T& t, float a) { t.SetColor(Color(t.color()).WithAlpha(a)); }, "DOFade");
    }
}

template <detail::AnchorTarget P>
Tween DOAnchorPos(const P& target, const Vector2& end, float duration) {
    using T = detail::Pointee<P>;
    return detail::MemberTween<Vector2>(
        target, end, duration, [](T& t) { return Vector2(t.anchoredPosition()); },
        [](T& t, const Vector2& p) { t.SetAnchoredPosition(p); }, "DOAnchorPos");
}

template <detail::FillTarget P>
Tween DOFillAmount(const P& target, float end, float duration) {
    using T = detail::Pointee<P>;
    return detail::MemberTween<float>(
        target, end, duration, [](T& t) { return static_cast<float>(t.fillAmount()); },
        [](T& t, float f) { t.SetFillAmount(f); }, "DOFillAmount");
}

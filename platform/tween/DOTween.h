#pragma once
// The tweening engine: the one header game code includes for tweens.
//
//   DOScale(title, 1.0f, 0.4f).SetEase(Ease::OutBack);                 // shortcuts, target first
//   DOTween::To([&] { return limit_; }, [&](float v) { SetLimit(v); }, 1.5f, 0.3f).SetTarget(this);
//   DOTween::Sequence().Append(DOLocalMove(model, end, 1)).SetLoops(-1, LoopType::Yoyo);
//   DOTween::Kill(transform());                                         // target->DOKill()
//
// Shape: shortcuts are free functions (TweenShortcuts.h) taking their target first; DOTween holds
// the global operations; every call answers a Tween or Sequence handle (Tween.h, Sequence.h),
// whose fluent setters configure the tween and which stays safe to keep after the tween ends.
//
// Guarantees. Tweens are played by the per-boot tween runner (TweenRunner.h) once a frame after
// Update and the routines, by scaled frame time, or by real time when SetUpdate(true). A tween
// starts (captures its start values) on its first update after its delay, and the update that
// completes it writes its exact end value; OnComplete runs once, after the last loop, and then the
// tween dies (unless SetAutoKill(false)). A tween bound to a target that is destroyed dies quietly,
// without callbacks; shortcuts bind their target, and DOTween::To should be given one with
// SetTarget whenever its getter or setter touches an object that can go away. Tweens made inside
// tween callbacks start on the next update. New tweens ease with defaultEase() (OutQuad unless
// set; sequences run their timeline linearly).
#include <memory>
#include <type_traits>

#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenShortcuts.h"

class Object;

class DOTween {
public:
    // A value through a getter and a setter: float, Vector2, Vector3, Vector4 or Color, by what
    // the getter answers. The tween starts from the getter's value when it starts.
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter,
                    const std::decay_t<std::invoke_result_t<Getter&>>& end, float duration) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                          std::is_same_v<T, Color>,
                      "DOTween::To tweens float, Vector2, Vector3, Vector4 and Color values");
        static_assert(std::is_invocable_v<Setter&, T>, "the setter must take the getter's type");
        return detail::MakeValueTween<T>(std::function<T()>(std::move(getter)),
                                         std::function<void(T)>(std::move(setter)), end, duration);
    }

    // An empty sequence to build (see Sequence.h).
    static ::Sequence Sequence();

    // Kills every tween bound to the target (not those nested in sequences: their sequence
    // decides), completing each first when asked; answers how many.
    static int Kill(const Object* target, bool complete = false);
    template <class T>
    static int Kill(const std::shared_ptr<T>& target, bool complete = false) {
        return KillShared(target.get(), complete);
    }
    static int KillAll(bool complete = false);

    // Whether a live tween (not nested in a sequence) is bound to the target.
    static bool IsTweening(const Object* target);
    // Live tweens the runner plays (sequences count once, their nested tweens not).
    static int TotalActiveTweens();

    // The ease of new tweens in this boot; every boot starts with OutQuad. Unset means OutQuad.
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

private:
    static int KillShared(const void* target, bool complete);
};

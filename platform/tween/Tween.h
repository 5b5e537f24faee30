#pragma once
// Handles to tweens: small values that name a tween of the tween runner by id.
//
// A handle stays safe to keep after its tween has ended or was killed: every call on it then does
// nothing and the queries answer false or zero. A handle kept in a component field is not carried
// into the component's clone. Setters are fluent and may be chained on the value
// a shortcut returns:
//
//   DOScale(panel, 1.0f, 0.4f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([&] { ... });
//
// A tween that has been put into a Sequence belongs to it: the sequence plays it, and settings and
// controls on its own handle are refused with a warning (its callbacks and target can still be
// set, and its callbacks still run).
// See DOTween.h for how tweens are made, run and killed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Ease.h"

class Object;

// What a looping tween does at the end of each loop: start over, play backwards, or go on from
// where it ended by the same change again.
enum class LoopType : uint8_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// How a rotation reaches its Euler angles. Fast takes the shortest way (never more than 180°
// per axis); FastBeyond360 turns by the full difference (to 720 spins twice); WorldAxisAdd and
// LocalAxisAdd turn by the given angles about the world or the object's own axes, from wherever
// the object is.
enum class RotateMode : uint8_t { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

// The values a tween can start from (see From).
using TweenValue = std::variant<float, Vector2, Vector3, Vector4, Color, Quaternion>;

namespace detail {

// The operations behind every handle, by tween id.
class TweenOps {
public:
    static bool IsActive(uint64_t id);
    static bool IsPlaying(uint64_t id);
    static bool IsComplete(uint64_t id);
    static float Elapsed(uint64_t id, bool includeLoops);
    static float Duration(uint64_t id, bool includeLoops);
    static int CompletedLoops(uint64_t id);

    static void SetEase(uint64_t id, Ease ease, float overshootOrAmplitude, float period);
    static void SetDelay(uint64_t id, float seconds);
    static void SetLoops(uint64_t id, int loops, LoopType type);
    static void SetUpdate(uint64_t id, bool independentUpdate);
    static void SetAutoKill(uint64_t id, bool autoKill);
    static void SetTarget(uint64_t id, const Object* target);
    static void SetSharedTarget(uint64_t id, std::weak_ptr<const void> target);
    static void From(uint64_t id, const TweenValue& start);
    static void OnUpdate(uint64_t id, Callback<> callback);
    static void OnComplete(uint64_t id, Callback<> callback);
    static void OnKill(uint64_t id, Callback<> callback);

    static void Kill(uint64_t id, bool complete);
    static void Complete(uint64_t id);
    static void Pause(uint64_t id);
    static void Play(uint64_t id);
    static void Restart(uint64_t id, bool includeDelay);
};

// The fluent interface shared by Tween and Sequence; each setter answers the handle itself.
template <class Self>
class TweenHandle {
public:
    uint64_t id() const { return id_; }
    // Alive: not yet killed (by a call, by completing with auto-kill, or by its target dying).
    bool IsActive() const { return TweenOps::IsActive(id_); }
    // Alive, not paused and not complete; a tween waiting out its delay is playing.
    bool IsPlaying() const { return TweenOps::IsPlaying(id_); }
    bool IsComplete() const { return TweenOps::IsComplete(id_); }
    // Seconds played since the delay, over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const { return TweenOps::Elapsed(id_, includeLoops); }
    // Seconds of one loop, or of all loops (infinity for endless loops); the delay not included.
    float Duration(bool includeLoops = true) const { return TweenOps::Duration(id_, includeLoops); }
    int CompletedLoops() const { return TweenOps::CompletedLoops(id_); }

    // overshootOrAmplitude: Back's overshoot or Elastic's amplitude; period: Elastic's period as
    // a fraction of the duration (0: the usual one). Ease::Unset picks DOTween::defaultEase().
    Self SetEase(Ease ease, float overshootOrAmplitude = Easing::kDefaultOvershoot,
                 float period = 0.0f) const {
        TweenOps::SetEase(id_, ease, overshootOrAmplitude, period);
        return self();
    }
    Self SetDelay(float seconds) const {
        TweenOps::SetDelay(id_, seconds);
        return self();
    }
    // loops: how many times it plays, -1 (or any negative) for ever; 0 counts as 1.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        TweenOps::SetLoops(id_, loops, type);
        return self();
    }
    // Independent tweens run on real time, unaffected by Time::timeScale.
    Self SetUpdate(bool independentUpdate) const {
        TweenOps::SetUpdate(id_, independentUpdate);
        return self();
    }
    // On by default: a tween dies when it completes. Off, it stays (complete) and can restart.
    Self SetAutoKill(bool autoKill) const {
        TweenOps::SetAutoKill(id_, autoKill);
        return self();
    }
    // Binds the tween to an object: it dies quietly with it, and DOTween::Kill(target) finds it.
    // Give tweens made with DOTween::To the object their getter and setter touch.
    Self SetTarget(const Object* target) const {
        TweenOps::SetTarget(id_, target);
        return self();
    }
    template <class T>
    Self SetTarget(const std::shared_ptr<T>& target) const {
        TweenOps::SetSharedTarget(id_, std::weak_ptr<const void>(target));
        return self();
    }
    // Starts from this value instead of the one the target has when the tween starts; the target
    // takes it at once. The type must be the tween's own (a move takes a Vector3, a rotation its
    // Euler angles as a Vector3).
    template <class T>
    Self From(const T& start) const {
        TweenOps::From(id_, TweenValue(start));
        return self();
    }
    // After every update that moved the tween (never during its delay).
    Self OnUpdate(Callback<> callback) const {
        TweenOps::OnUpdate(id_, std::move(callback));
        return self();
    }
    // Once, when the last loop ends (or Complete is called).
    Self OnComplete(Callback<> callback) const {
        TweenOps::OnComplete(id_, std::move(callback));
        return self();
    }
    // Once, when the tween is killed or dies after completing; not when its target died.
    Self OnKill(Callback<> callback) const {
        TweenOps::OnKill(id_, std::move(callback));
        return self();
    }

    // With complete, it first jumps to its end (running OnComplete); an endless tween ends with
    // the loop it is in.
    void Kill(bool complete = false) const { TweenOps::Kill(id_, complete); }
    void Complete() const { TweenOps::Complete(id_); }
    void Pause() const { TweenOps::Pause(id_); }
    void Play() const { TweenOps::Play(id_); }
    // Back to its start values (quietly) and playing again; a killed tween stays dead.
    void Restart(bool includeDelay = true) const { TweenOps::Restart(id_, includeDelay); }

    // A component field copied for a clone (Instantiate) starts empty: the tween belongs to the
    // original, and the clone must not be able to kill or steer it.
    TweenHandle(const TweenHandle& other) : id_(Object::IsCloning() ? 0 : other.id_) {}
    TweenHandle& operator=(const TweenHandle& other) {
        id_ = Object::IsCloning() ? 0 : other.id_;
        return *this;
    }

protected:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    ~TweenHandle() = default;
    Self self() const { return Self(id_); }

    uint64_t id_ = 0;
};

}  // namespace detail

class Tween : public detail::TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : TweenHandle(id) {}
    friend bool operator==(const Tween& a, const Tween& b) { return a.id_ == b.id_; }
};

namespace detail {

// What a new tween belongs to: an engine object, a shared object, or nothing.
struct TweenTarget {
    const Object* object = nullptr;
    std::weak_ptr<const void> shared;
};

// Logs why a tween was not made (no target, no getter).
void ReportBadTween(std::string_view why);
// A duration as tweens use it: NaN, infinite and negative ones are logged and count as 0.
double TweenSeconds(float seconds);

// A tween of a value through its getter and setter, from the value the getter answers when the
// tween starts to `end`. Gone targets are checked before either is called.
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                     float duration, TweenTarget target = {});

extern template Tween MakeValueTween<float>(std::function<float()>, std::function<void(float)>,
                                            const float&, float, TweenTarget);
extern template Tween MakeValueTween<Vector2>(std::function<Vector2()>,
                                              std::function<void(Vector2)>, const Vector2&, float,
                                              TweenTarget);
extern template Tween MakeValueTween<Vector3>(std::function<Vector3()>,
                                              std::function<void(Vector3)>, const Vector3&, float,
                                              TweenTarget);
extern template Tween MakeValueTween<Vector4>(std::function<Vector4()>,
                                              std::function<void(Vector4)>, const Vector4&, float,
                                              TweenTarget);
extern template Tween MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>,
                                            const Color&, float, TweenTarget);

}  // namespace detail

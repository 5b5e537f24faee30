#pragma once
// The tween runner: the per-boot service that owns and plays every tween.
//
// Made on first use in a boot, it hooks its update into the frame after Update and the routines
// (Engine::Phase::AfterUpdate) and frees itself at shutdown; a runner left from an earlier boot is
// thrown away, its tweens with it. Every frame it plays each tween it owns by Time::deltaTime(),
// or Time::unscaledDeltaTime() for independent ones, after checking that the tween's target is
// still there (a tween whose target is gone dies quietly, without callbacks).
//
// New tweens wait in a pending list that joins the played ones at the start of the next update,
// so a tween made inside a tween callback starts on the next frame, and one made earlier in a
// frame (in Update, in a routine) plays that frame's time. Killed tweens are freed after the
// update, never while anything may still be looking at them. Ids are never reused, also not
// across boots, so a handle can never reach a newer tween.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/internal/TweenCore.h"

template <class T>
class BootService;

namespace detail {

class TweenRunner {
public:
    // The runner of this boot, made now if need be; null, with a warning, when no engine runs.
    static TweenRunner* Get();
    // The runner of this boot if one has been made; never makes one.
    static TweenRunner* Existing();
    // The live tween (played by the runner or inside a sequence) with this id, or null.
    static TweenCore* Find(uint64_t id);

    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

    // Binds a new tween to its target and hands it to this boot's runner; an empty handle when no
    // engine runs.
    static Tween Launch(std::unique_ptr<TweenCore> core, TweenTarget target = {});
    Tween Add(std::unique_ptr<TweenCore> core);
    // Takes a tween the runner plays out of its lists, for a sequence to own; null if it is not
    // one of the runner's own.
    std::unique_ptr<TweenCore> TakeForSequence(const TweenCore* core);

    // The tweens the runner plays (not those inside sequences), in the order they were made.
    void ForEachRoot(const std::function<void(TweenCore*)>& visit) const;
    // Kills each live root the predicate picks, completing it first when asked; answers how many.
    int KillWhere(const std::function<bool(const TweenCore&)>& pick, bool complete);

    ~TweenRunner();

private:
    friend class ::BootService<TweenRunner>;
    TweenRunner();
    void Update();
    void Forget(TweenCore* core);

    std::vector<std::unique_ptr<TweenCore>> roots_;
    std::vector<std::unique_ptr<TweenCore>> pending_;
    std::unordered_map<uint64_t, TweenCore*> index_;  // every core alive, nested ones too
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace detail

/*
 * Carries out the handle operations by looking up the tween core afresh on each call, so no
 * pointer is held between calls. Lookups come in two strengths: queries, target binding and
 * callbacks accept any tween that is found, while playback settings and controls also refuse one
 * that has a parent. After the lookup the work is passed to the core, which checks most values and
 * keeps all the state.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Debug.h"
#include "platform/tween/internal/TweenCore.h"
#include "platform/tween/internal/TweenRunner.h"
#include "platform/tween/internal/TweenSequenceCore.h"

namespace detail {

namespace {

TweenCore* Live(uint64_t id) {
    return TweenRunner::Find(id);
}

// A tween the handle may change or drive: one inside a sequence moves only with its sequence.
TweenCore* Controllable(uint64_t id, const char* operation) {
    // A missing tween gives null without a log and a nested one gives null with a warning, so
    // callers need just one null test.
    TweenCore* core = TweenRunner::Find(id);
    if (core != nullptr && core->parent() != nullptr) {
        Debug::LogWarning(std::string("Tween.") + operation +
                          " ignored: the tween is inside a Sequence, which controls it");
        return nullptr;
    }
    return core;
}

// Climbs to the outermost sequence, however deep the nesting; a tween without a parent is its own
// root. The argument must not be null.
const TweenCore* Root(const TweenCore* core) {
    while (core->parent() != nullptr)
        core = core->parent();
    return core;
}

}  // namespace

void ReportBadTween(std::string_view why) {
    Debug::LogWarning(std::string(why) + "; no tween was made");
}

// NaN fails the first comparison, so it takes the warning path as negative durations do.
double TweenSeconds(float seconds) {
    if (seconds >= 0.0f && std::isfinite(seconds)) return static_cast<double>(seconds);
    Debug::LogWarning("Tween duration must be a finite number of seconds, 0 or more; using 0");
    return 0.0;
}

// A tween whose target has died counts as inactive even while its id can still be found.
bool TweenOps::IsActive(uint64_t id) {
    const TweenCore* core = Live(id);
    return core != nullptr && core->TargetAlive();
}

// Completion is read from the tween itself but the playing flag from its root, because Pause and
// Play are refused on a nested tween. Pausing the outer sequence therefore makes the tweens inside
// it answer false.
bool TweenOps::IsPlaying(uint64_t id) {
    const TweenCore* core = Live(id);
    return core != nullptr && core->TargetAlive() && !core->complete() && Root(core)->playing();
}

bool TweenOps::IsComplete(uint64_t id) {
    const TweenCore* core = Live(id);
    return core != nullptr && core->complete();
}

// A position on a loop boundary counts as the end of the earlier loop. With loops of 1 second and
// a position of 2, the time within the loop is 1, not 0, while CompletedLoops answers 2.
float TweenOps::Elapsed(uint64_t id, bool includeLoops) {
    const TweenCore* core = Live(id);
    if (core == nullptr) return 0.0f;
    return static_cast<float>(includeLoops ? core->position() : core->positionInLoop());
}

float TweenOps::Duration(uint64_t id, bool includeLoops) {
    const TweenCore* core = Live(id);
    if (core == nullptr) return 0.0f;
    return static_cast<float>(includeLoops ? core->fullDuration() : core->duration());
}

int TweenOps::CompletedLoops(uint64_t id) {
    const TweenCore* core = Live(id);
    return core != nullptr ? core->completedLoops() : 0;
}

void TweenOps::SetEase(uint64_t id, Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* core = Controllable(id, "SetEase"))
        core->SetEase(ease, overshootOrAmplitude, period);
}

// The range check is in TweenCore::SetDelay, which replaces a bad delay with 0.
void TweenOps::SetDelay(uint64_t id, float seconds) {
    if (TweenCore* core = Controllable(id, "SetDelay"))
        core->SetDelay(static_cast<double>(seconds));
}

void TweenOps::SetLoops(uint64_t id, int loops, LoopType type) {
    if (TweenCore* core = Controllable(id, "SetLoops")) core->SetLoops(loops, type);
}

void TweenOps::SetUpdate(uint64_t id, bool independentUpdate) {
    if (TweenCore* core = Controllable(id, "SetUpdate"))
        core->SetIndependentUpdate(independentUpdate);
}

void TweenOps::SetAutoKill(uint64_t id, bool autoKill) {
    if (TweenCore* core = Controllable(id, "SetAutoKill")) core->SetAutoKill(autoKill);
}

void TweenOps::SetTarget(uint64_t id, const Object* target) {
    if (TweenCore* core = Live(id)) core->BindTarget(target);
}

void TweenOps::SetSharedTarget(uint64_t id, std::weak_ptr<const void> target) {
    if (TweenCore* core = Live(id)) core->BindSharedTarget(std::move(target));
}

void TweenOps::From(uint64_t id, const TweenValue& start) {
    TweenCore* core = Controllable(id, "From");
    if (core == nullptr) return;
    // The start value has to be in place before Startup, where a JumpTween, for one, works out its
    // change from it once.
    if (core->started()) {
        Debug::LogWarning("Tween.From ignored: the tween has already started");
    } else if (!core->SetFrom(start)) {
        Debug::LogError("Tween.From ignored: the value is not of the type this tween animates");
    }
}

void TweenOps::OnUpdate(uint64_t id, Callback<> callback) {
    if (TweenCore* core = Live(id)) core->SetOnUpdate(std::move(callback));
}

void TweenOps::OnComplete(uint64_t id, Callback<> callback) {
    if (TweenCore* core = Live(id)) core->SetOnComplete(std::move(callback));
}

void TweenOps::OnKill(uint64_t id, Callback<> callback) {
    if (TweenCore* core = Live(id)) core->SetOnKill(std::move(callback));
}

void TweenOps::Kill(uint64_t id, bool complete) {
    TweenCore* core = Controllable(id, "Kill");
    if (core == nullptr) return;
    // With auto-kill on, CompleteNow may already have killed the tween. The Kill below then
    // returns at once, so the kill callback does not run twice.
    if (complete) core->CompleteNow();
    core->Kill(true);
}

void TweenOps::Complete(uint64_t id) {
    if (TweenCore* core = Controllable(id, "Complete")) core->CompleteNow();
}

void TweenOps::Pause(uint64_t id) {
    if (TweenCore* core = Controllable(id, "Pause")) core->Pause();
}

void TweenOps::Play(uint64_t id) {
    if (TweenCore* core = Controllable(id, "Play")) core->Play();
}

void TweenOps::Restart(uint64_t id, bool includeDelay) {
    if (TweenCore* core = Controllable(id, "Restart")) core->Restart(includeDelay);
}

}  // namespace detail

/*
 * The global tween operations, each passed on to the tween runner. Kills and queries work on the
 * runner that already exists, and answer 0 or false when there is none.
 */
#include "platform/tween/DOTween.h"

#include "platform/tween/internal/TweenRunner.h"
#include "platform/tween/internal/TweenSequenceCore.h"

using detail::TweenCore;
using detail::TweenRunner;

Sequence DOTween::Sequence() {
    // The runner owns the new core; the handle carries only its id.
    return ::Sequence(TweenRunner::Launch(std::make_unique<detail::SequenceCore>()).id());
}

int DOTween::Kill(const Object* target, bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    // A null target kills nothing, rather than matching tweens that have no target.
    if (runner == nullptr || target == nullptr) return 0;
    return runner->KillWhere([target](const TweenCore& core) { return core.IsTargetOf(target); },
                             complete);
}

int DOTween::KillShared(const void* target, bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    if (runner == nullptr || target == nullptr) return 0;
    return runner->KillWhere(
        [target](const TweenCore& core) { return core.IsSharedTargetOf(target); }, complete);
}

int DOTween::KillAll(bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    if (runner == nullptr) return 0;
    return runner->KillWhere([](const TweenCore&) { return true; }, complete);
}

bool DOTween::IsTweening(const Object* target) {
    const TweenRunner* runner = TweenRunner::Existing();
    if (runner == nullptr || target == nullptr) return false;
    bool found = false;
    // The visit cannot stop early, so `found` is kept once set and the remaining cores are not
    // tested.
    runner->ForEachRoot([&](TweenCore* core) { found = found || core->IsTargetOf(target); });
    return found;
}

int DOTween::TotalActiveTweens() {
    const TweenRunner* runner = TweenRunner::Existing();
    if (runner == nullptr) return 0;
    int count = 0;
    // A tween whose target is already destroyed may still be held by the runner; it is not
    // counted.
    runner->ForEachRoot([&](TweenCore* core) { count += core->TargetAlive() ? 1 : 0; });
    return count;
}

Ease DOTween::defaultEase() {
    return TweenRunner::defaultEase();
}

void DOTween::SetDefaultEase(Ease ease) {
    TweenRunner::SetDefaultEase(ease);
}

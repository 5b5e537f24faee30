/*
 * Holds what the animation kinds share: the life cycle that hides an element and triggers its
 * show, and the settings given to their tweens. A kind builds its tween with PlayDuration, then
 * passes it through AsShow or AsHide, which also attach the end callback.
 */
#include "shell/SimpleAnimation/SimpleAnimBase.h"

#include <algorithm>

namespace Kestrelway::SimpleAnimation {

void SimpleAnimBase::Show(bool immediately) {
    Show(EndCallback{}, immediately);
}

void SimpleAnimBase::Hide(bool immediately) {
    Hide(EndCallback{}, immediately);
}

void SimpleAnimBase::Awake() {
    Initialize();
    // Reaches the kind's own Hide through the virtual overload. Initialize comes first so that a
    // kind can record its look-ups and position before this moves the element.
    if (hideOnAwake) Hide(true);
}

void SimpleAnimBase::Initialize() {
    initialized = true;
}

void SimpleAnimBase::OnEnable() {
    if (triggerAnim == TimeTriggerAnim::OnEnable) Show(false);
}

void SimpleAnimBase::Start() {
    if (triggerAnim == TimeTriggerAnim::OnStart) Show(false);
}

float SimpleAnimBase::PlayDuration() const {
    // Read at each play, so a changed duration applies from the next tween on.
    return timeDuration > 0.0f ? timeDuration : kShortestDuration;
}

namespace {

void Finish(const Tween& tween, SimpleAnimBase::EndCallback onEnd) {
    if (onEnd) tween.OnComplete(Callback<>(std::move(onEnd)));
}

}  // namespace

void SimpleAnimBase::AsShow(const Tween& tween, EndCallback onEnd) const {
    // A negative delay counts as none: -2 becomes 0.
    tween.SetEase(showEase).SetDelay(std::max(timeDelay, 0.0f)).SetUpdate(ignoreTimeScale);
    Finish(tween, std::move(onEnd));
}

void SimpleAnimBase::AsHide(const Tween& tween, EndCallback onEnd) const {
    tween.SetEase(hideEase).SetUpdate(ignoreTimeScale);
    Finish(tween, std::move(onEnd));
}

void SimpleAnimBase::CallBack(const EndCallback& onEnd) {
    if (onEnd) onEnd();
}

}  // namespace Kestrelway::SimpleAnimation

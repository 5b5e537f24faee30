/*
 * Passes a scene's show and hide on to its animation object with `immediately` false, so the
 * tweens play out. The callback is moved into that call and is empty for practical purposes
 * afterwards.
 */
#include "shell/ScenesManager/SceneAnimation.h"

#include "shell/SimpleAnimation/SimpleAnimObject.h"

namespace Kestrelway::ScenesManager {

void SceneAnimation::Show(std::function<void()> onEndShow) {
    if (SimpleAnimation::SimpleAnimObject* animation = animObject.Get()) {
        animation->Show(std::move(onEndShow), false);
    } else if (onEndShow) {
        onEndShow();
    }
}

void SceneAnimation::Hide(std::function<void()> onEndHide) {
    if (SimpleAnimation::SimpleAnimObject* animation = animObject.Get()) {
        animation->Hide(std::move(onEndHide), false);
    } else if (onEndHide) {
        onEndHide();
    }
}

}  // namespace Kestrelway::ScenesManager

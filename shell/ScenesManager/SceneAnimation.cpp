#include "shell/ScenesManager/SceneAnimation.h"

namespace Kestrelway::ScenesManager {

IShowHideAnimation* SceneAnimation::Animation() const {
    return dynamic_cast<IShowHideAnimation*>(animObject.Get());
}

void SceneAnimation::Show(std::function<void()> onEndShow) {
    if (IShowHideAnimation* animation = Animation()) {
        animation->PlayShow(std::move(onEndShow));
    } else if (onEndShow) {
        onEndShow();
    }
}

void SceneAnimation::Hide(std::function<void()> onEndHide) {
    if (IShowHideAnimation* animation = Animation()) {
        animation->PlayHide(std::move(onEndHide));
    } else if (onEndHide) {
        onEndHide();
    }
}

}  // namespace Kestrelway::ScenesManager

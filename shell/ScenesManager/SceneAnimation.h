#pragma once
// A scene's show/hide animation: it plays the animation object's show or hide animation and calls
// back at its end. Without an animation object it calls back at once.
#include <functional>

#include "platform/core/Component.h"

namespace Kestrelway::ScenesManager {

// What an animation object offers: the show and hide animations of the animation package.
class IShowHideAnimation {
public:
    virtual ~IShowHideAnimation() = default;
    virtual void PlayShow(std::function<void()> onEnd) = 0;
    virtual void PlayHide(std::function<void()> onEnd) = 0;
};

class SceneAnimation : public ::Component {
public:
    // A component implementing IShowHideAnimation (set in the scene).
    Ref<::Component> animObject;

    void Show(std::function<void()> onEndShow);
    void Hide(std::function<void()> onEndHide);

private:
    IShowHideAnimation* Animation() const;
};

}  // namespace Kestrelway::ScenesManager

#pragma once
// A scene's show/hide animation: it plays the animation object's show or hide animation and calls
// back at its end (once for each of the object's components that calls back; see
// SimpleAnimObject). Without an animation object it calls back at once.
#include <functional>

#include "platform/core/Component.h"

namespace Kestrelway::SimpleAnimation {
class SimpleAnimObject;
}

namespace Kestrelway::ScenesManager {

class SceneAnimation : public ::Component {
public:
    // The element whose animations show and hide the scene (set in the scene).
    Ref<Kestrelway::SimpleAnimation::SimpleAnimObject> animObject;

    void Show(std::function<void()> onEndShow);
    void Hide(std::function<void()> onEndHide);
};

}  // namespace Kestrelway::ScenesManager

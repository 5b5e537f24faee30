#pragma once
// Plays every animation component of one element together: the object a scene's SceneAnimation
// drives. Show hands its callback to every enabled component and Hide to every enabled component
// of an active element, so the callback runs once for each of them, as each tween ends; an element
// without animation components does nothing and never calls back. hasShown follows the requests,
// not the tweens.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "shell/SimpleAnimation/SimpleAnimBase.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimObject : public ::Component {
public:
    using EndCallback = SimpleAnimBase::EndCallback;

    // Every animation component of the element, in component order, gathered once.
    std::vector<Ref<SimpleAnimBase>> simpleAnim;
    bool checkInit = false;
    float timeDuration = SimpleAnimBase::kDefaultDuration;  // kept for the scene data; unread
    bool hasShown = false;

    bool HasShown() const { return hasShown; }
    // The first component's duration (0 when there is none); setting it sets every component's.
    float TimeDuration();
    void SetTimeDuration(float seconds);

    void Awake() override;
    void Initialize();
    void Show(EndCallback onEndShow, bool immediately);
    void Show(bool immediately);
    void Hide(EndCallback onEndHide, bool immediately);
    void Hide(bool immediately);
    // The first component, or null with an error line.
    SimpleAnimBase* GetAnimBase();
};

}  // namespace Kestrelway::SimpleAnimation

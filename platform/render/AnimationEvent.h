#pragma once
// A moment in an animation state that calls into game code: the boss's swing makes its weapon
// lethal, shows the hit and makes it harmless again at set points of the clip. The animator
// raises its animationEvent and calls OnAnimationEvent on every live component of its object
// that is an AnimationEventReceiver; the receiver tells events apart by functionName, as the
// common engines' animation events name the method they call.
#include <string>

struct AnimationEvent {
    std::string functionName;
    float time = 0.0f;  // seconds into the state
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// Mixed into a Component that wants the animation events of the Animator on its object.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

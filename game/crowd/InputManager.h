#pragma once
// Turns finger drags into a per-frame horizontal (and vertical) input value and a flag telling
// whether a finger touches the screen. Fingers that start on, or move over, the interface are
// ignored. Both values are the finger's movement since the last frame divided by the screen width
// in pixels, times 10, so a finger held still gives 0.
#include "platform/core/Component.h"

struct Finger;

class InputManager : public Component {
public:
    float GetHorizontalInputValue() const { return _horizontalInputValue; }
    float GetVerticalInputValue() const { return _verticleInputValue; }
    bool GetIfFingerTouching() const { return _isFingerTouching; }

    void Start() override;
    void OnDestroy() override;

    void OnFingerDown(const Finger& finger);
    void OnFingerUpdate(const Finger& finger);
    void OnFingerUp(const Finger& finger);

private:
    float _horizontalInputValue = 0.0f;
    float _verticleInputValue = 0.0f;
    bool _isFingerTouching = false;
    bool _subscribed = false;
};

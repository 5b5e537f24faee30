#pragma once
// A floor button: the first player stickman to step into its trigger presses it, once, and it
// opens _ObjectToOpen (through its IOpenableWithButton) with the button's sound. Every later
// contact is ignored. A pressed button shows it: its top sinks and takes the pressed colour.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

class Collider;
class GameObject;

class PlatformButton : public Component {
public:
    static constexpr float PRESS_DEPTH = 0.16f;
    static constexpr float PRESS_TIME = 0.12f;

    // Set on the template.
    Ref<GameObject> _ObjectToOpen;  // carries an IOpenableWithButton
    Ref<GameObject> _buttonTop;     // optional: the part that sinks when pressed
    Color _pressedColor = Color::FromBytes(60, 210, 90);

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

    bool isActivated() const { return _isActivated; }

private:
    void ShowPressed();

    bool _isActivated = false;
};

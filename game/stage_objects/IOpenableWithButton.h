#pragma once
// Something a floor button opens: a drawbridge that swings down when a stickman presses it.
// A component implements it; the button finds it on its target with GetComponent.
class IOpenableWithButton {
public:
    virtual ~IOpenableWithButton() = default;

    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

protected:
    IOpenableWithButton() = default;
    IOpenableWithButton(const IOpenableWithButton&) = default;
    IOpenableWithButton& operator=(const IOpenableWithButton&) = default;
};

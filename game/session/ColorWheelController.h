#pragma once
// The colour wheel on the main menu: a press spins a wheel of the stickman colours and lands on a
// random colour other than the current one, which becomes the crowd's. The first spin of an
// installation is free; every later one costs a rewarded advert.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class Button;
class GameObject;
class UiBurst;

class ColorWheelController : public Component {
public:
    static constexpr float SPIN_TIME = 1.5f;   // seconds, about
    static constexpr float TICK_TIME = 0.15f;  // seconds between the wheel's ticks
    static constexpr int EXTRA_TURNS = 3;

    // Set in the scene.
    Ref<Button> _button;  // the wheel's button, on this object
    Ref<GameObject> _wheel;
    Ref<UiBurst> _wheelParticle;
    Ref<GameObject> _adIcon;
    int _maxNumberOfColor = 10;
    float _maxIdleTime = 10.0f;
    std::string _changeColorSaveString = "Change_Color_Time";

    void Awake() override;
    void Start() override;
    void Update() override;

    void PickRandomColor();
    // Where the wheel comes to rest for colour `c` of `n`: the middle of segment c, in degrees.
    static float RestAngle(int c, int n);

    bool IsChangingColor() const { return _isChangingColor; }
    bool IsShowingAd() const { return _isShowingAd; }
    int ChangedColorTime() const { return _changedColorTime; }

private:
    void StartSpin();
    Coroutine Co_Spin();

    bool _isChangingColor = false;
    int _changedColorTime = 0;
    bool _isShowingAd = false;
    float _idleTime = 0.0f;
};

#pragma once
// The boss's health bar: a horizontally filled image showing the fraction of the fight still to
// go. Animated changes give the bar a small punch and slide the fill over 0.2 s.
#include "platform/core/Component.h"

class Image;

class HPBarVisual : public Component {
public:
    static constexpr float ANIM_TIME = 0.2f;
    static constexpr float PUNCH = 0.1f;

    float _currentPercent = 1.0f;
    Ref<Image> _mainBar;  // set in the template

    void Awake() override;
    void Start() override;

    void SetBar(float percent, bool useAnim);
};

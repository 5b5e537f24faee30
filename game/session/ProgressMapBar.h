#pragma once
// Where the stage stands in its block of eight: one dot per stage, the ones reached so far in the
// marker's look, the marker pulsing on the current one, and the icons of this block's theme and
// the next one at the ends.
#include <vector>

#include "platform/core/Component.h"

class Image;

class ProgressMapBar : public Component {
public:
    static constexpr int INDICATOR_COUNT = 8;

    // Set in the scene.
    Ref<Image> _currentThemeIcon;
    Ref<Image> _nextThemeIcon;
    std::vector<Ref<Image>> _singleLevelIndicators;  // one per stage of a block
    Ref<Image> _currentLevelIndicator;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetUpMap();
    // The indicator the marker sits on for stage `stage`: 0 to 7.
    static int IndicatorIndex(int stage);

private:
    void StartPulse();
    bool _isSetUp = false;
};

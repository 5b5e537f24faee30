/*
 * Places the marker on the current stage's dot, gives the dots up to it the marker's look and
 * shows the theme icons. Awake checks the scene references that SetUpMap later uses without
 * checks. Start runs SetUpMap, which ends by starting the pulse; from then on OnDisable stops the
 * pulse and OnEnable restarts it.
 */
#include "game/session/ProgressMapBar.h"

#include <string>

#include "game/level/ThemeData.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "utils/SceneRefs.h"

namespace {

constexpr float kPulseFrom = 0.95f;
constexpr float kPulseTo = 1.1f;
constexpr float kPulseTime = 0.3f;

// A theme's icon: a picture in its own colours.
void ShowThemeIcon(Image& icon, const std::string& sprite) {
    icon.SetSprite(sprite);
    icon.SetColor(Color::white());
}

}  // namespace

void ProgressMapBar::Awake() {
    if (!CheckSceneRefs(*this, "ProgressMapBar",
                        {SCENE_REF(_currentThemeIcon), SCENE_REF(_nextThemeIcon),
                         SCENE_REF(_currentLevelIndicator)}))
        return;
    // SetUpMap indexes this list with values up to INDICATOR_COUNT - 1, so any other size disables
    // the component.
    if (_singleLevelIndicators.size() != INDICATOR_COUNT) {
        Debug::LogError("ProgressMapBar on \"" + gameObject()->name() +
                        "\": field '_singleLevelIndicators' holds " +
                        std::to_string(_singleLevelIndicators.size()) + " images, not 8");
        SetEnabled(false);
        return;
    }
    for (const Ref<Image>& indicator : _singleLevelIndicators) {
        if (!CheckSceneRefs(*this, "ProgressMapBar", {SCENE_REF(indicator)})) return;
    }
}

// The last stage of a block has remainder 0 and takes the last dot: with eight levels per theme,
// stage 8 gives 7 and stage 9 gives 0.
int ProgressMapBar::IndicatorIndex(int stage) {
    const int r = stage % GameConstants::LEVELS_PER_THEME;
    return r == 0 ? INDICATOR_COUNT - 1 : r - 1;
}

void ProgressMapBar::Start() {
    SetUpMap();
}

void ProgressMapBar::SetUpMap() {
    const PlaySceneController* session = PlaySceneController::Instance();
    // Without a play session the stage comes from saved progress, and the theme icons stay as the
    // scene set them.
    const int stage = session != nullptr ? session->GetSessionData()->StageID
                                         : SaveManager::PlayerProgressData->UnlockedLevel;
    const int at = IndicatorIndex(stage);
    Image* marker = _currentLevelIndicator.Get();
    RectTransform* markerRect = marker->gameObject()->GetComponent<RectTransform>();
    marker->transform()->SetParent(_singleLevelIndicators[static_cast<size_t>(at)]->transform(),
                                   false);
    // Centre anchors and a zero offset put the marker in the middle of its new parent dot.
    markerRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    markerRect->SetAnchoredPosition(Vector2(0.0f));
    for (int i = 0; i <= at; ++i) {
        Image& reached = *_singleLevelIndicators[static_cast<size_t>(i)];
        reached.SetSprite(marker->sprite());
        reached.SetColor(marker->color());
    }
    if (session != nullptr) {
        if (const ThemeSetUpController* theme = session->GetThemeController()) {
            ShowThemeIcon(*_currentThemeIcon, theme->GetCurrentThemeTexture());
            ShowThemeIcon(*_nextThemeIcon, theme->GetNextThemeTexture());
        }
    }
    _isSetUp = true;
    StartPulse();
}

void ProgressMapBar::StartPulse() {
    Transform* t = _currentLevelIndicator->transform();
    // The pulse loops without end, so the old tween must go before another drives the same scale.
    DOTween::Kill(t);
    t->SetLocalScale(Vector3(kPulseFrom));
    DOScale(t, kPulseTo, kPulseTime).SetLoops(-1, LoopType::Yoyo);
}

void ProgressMapBar::OnEnable() {
    // False on the first enable, which comes before Start.
    if (_isSetUp) StartPulse();
}

void ProgressMapBar::OnDisable() {
    if (_currentLevelIndicator) DOTween::Kill(_currentLevelIndicator->transform());
}

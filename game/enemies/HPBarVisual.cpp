/*
 * Shows a clamped fraction as an image fill, killing running tweens before each change so that an
 * older slide can't write over the newer value.
 */
#include "game/enemies/HPBarVisual.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "utils/SceneRefs.h"

void HPBarVisual::Awake() {
    CheckSceneRefs(*this, "HPBarVisual", {SCENE_REF(_mainBar)});
}

void HPBarVisual::Start() {
    SetBar(1.0f, false);
}

void HPBarVisual::SetBar(float percent, bool useAnim) {
    // Clamping alone would let a NaN through.
    if (!std::isfinite(percent)) percent = 0.0f;
    percent = std::clamp(percent, 0.0f, 1.0f);
    Image* bar = _mainBar.Get();
    if (bar == nullptr) return;
    if (!useAnim) {
        DOTween::Kill(bar);
        bar->SetFillAmount(percent);
        _currentPercent = percent;
        return;
    }
    Transform* t = transform();
    DOTween::Kill(t);
    DOTween::Kill(bar);
    t->SetLocalScale(Vector3(1.0f));
    DOPunchScale(t, Vector3(PUNCH), ANIM_TIME);
    // Starts from the last target, not from where a killed slide stood: sent to 0.6 and then, in
    // mid-slide, to 0.4, the fill jumps to 0.6 first.
    bar->SetFillAmount(_currentPercent);
    DOFillAmount(bar, percent, ANIM_TIME);
    _currentPercent = percent;
}

/*
 * Shows a crowd's member count as text, with the text mesh reference checked when the component
 * wakes.
 */
#include "game/crowd/StickmanNumberIndicator.h"

#include <string>

#include "utils/SceneRefs.h"

void StickmanNumberIndicator::Awake() {
    CheckSceneRefs(*this, "StickmanNumberIndicator", {SCENE_REF(_stickmanNumberText)});
}

void StickmanNumberIndicator::SetStickmanNumberText(int number) {
    _stickmanNumberText->SetText(std::to_string(number));
}

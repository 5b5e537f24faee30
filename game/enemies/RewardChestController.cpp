/*
 * Plays the chest's opening as a chain: OpenChest sets the trigger, the state table moves from
 * closed to open, and the lid clip reads the animator's progress and turns it into a hinge angle.
 * The effects don't wait for the lid but are switched on in the same call.
 */
#include "game/enemies/RewardChestController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

std::shared_ptr<const AnimatorController> RewardChestController::MakeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        using Mode = AnimatorController::ConditionMode;
        auto table = std::make_shared<AnimatorController>();
        table->AddParameter(OPEN_TRIGGER, AnimatorControllerParameterType::Trigger);
        table->AddState({CLOSED_STATE, 1.0f, true, 1.0f, {}});
        table->AddState({OPEN_STATE, OPEN_TIME, false, 1.0f, {}});
        table->AddTransition({CLOSED_STATE, OPEN_STATE, {{Mode::If, OPEN_TRIGGER}}});
        return table;
    }();
    return controller;
}

void RewardChestController::Awake() {
    CheckSceneRefs(*this, "RewardChestController",
                   {SCENE_REF(_chestOpenEffect), SCENE_REF(_confetiChestEffect)});
}

void RewardChestController::SetUpChest() {
    if (!enabled()) return;  // its template is incomplete; the wake-time check said what
    _chestOpenEffect->SetActive(false);
    _confetiChestEffect->SetActive(false);
}

void RewardChestController::OpenChest() {
    if (!enabled()) return;
    if (Animator* animator = _chestAnimator.Get()) animator->SetTrigger(OPEN_TRIGGER);
    _chestOpenEffect->SetActive(true);
    _confetiChestEffect->SetActive(true);
}

void ChestLidClip::Awake() {
    CheckSceneRefs(*this, "ChestLidClip", {SCENE_REF(_animator)});
}

float ChestLidClip::Opened() const {
    const Animator& animator = *_animator;
    if (!animator.IsInState(RewardChestController::OPEN_STATE)) return 0.0f;
    // Held at 1 once the state has run its length, so the lid stays open.
    const float t = std::clamp(animator.normalizedTime(), 0.0f, 1.0f);
    // Thrown open, overshooting a little and settling.
    const float back = 1.0f - (1.0f - t) * (1.0f - t);
    // At t = 0.5 this gives 0.75 + 0.12 = 0.87; at 0.8 it is 0.96 + 0.07 = 1.03, about 113 degrees
    // for an angle of 110; at 1 the sine is gone and the lid rests at 1.
    return back + 0.12f * std::sin(t * Math::kPi);
}

void ChestLidClip::LateUpdate() {
    transform()->SetLocalRotation(Math::Euler(_openAngle * Opened(), 0.0f, 0.0f));
}

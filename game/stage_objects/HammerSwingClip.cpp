/*
 * Builds the shared state table and turns the animator's current state and progress into the
 * pivot's rotation. LateUpdate asks Lowered for a fraction and blends the two sets of angles with
 * it, so the pose is worked out afresh each frame and no swing progress is kept here.
 */
#include "game/stage_objects/HammerSwingClip.h"

#include <algorithm>

#include "game/stage_objects/ObstacleController.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

std::shared_ptr<const AnimatorController> HammerSwingClip::MakeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        using Mode = AnimatorController::ConditionMode;
        auto table = std::make_shared<AnimatorController>();
        table->AddParameter(ObstacleController::START_TRIGGER,
                            AnimatorControllerParameterType::Trigger);
        table->AddParameter(ObstacleController::STOP_TRIGGER,
                            AnimatorControllerParameterType::Trigger);
        table->AddState({RAISED_STATE, 1.0f, true, 1.0f, {}});
        table->AddState({SLAM_STATE, SLAM_TIME, false, 1.0f, {}});
        table->AddState({RISE_STATE, RISE_TIME, false, 1.0f, {}});
        table->AddTransition({"", SLAM_STATE, {{Mode::If, ObstacleController::START_TRIGGER}}});
        table->AddTransition({"", RISE_STATE, {{Mode::If, ObstacleController::STOP_TRIGGER}}});
        // No trigger is needed here: Rise hands over to Raised once it has played through.
        table->AddTransition({RISE_STATE, RAISED_STATE, {}, true, 1.0f});
        return table;
    }();
    return controller;
}

void HammerSwingClip::Awake() {
    CheckSceneRefs(*this, "HammerSwingClip", {SCENE_REF(_animator)});
}

float HammerSwingClip::Lowered() const {
    const Animator& animator = *_animator;
    // Unclamped, a time past 1 would swing the hammer beyond its struck angles; clamped, a
    // finished slam holds at 1.
    const float t = std::clamp(animator.normalizedTime(), 0.0f, 1.0f);
    if (animator.IsInState(SLAM_STATE)) return t * t;  // falling, ever faster
    if (animator.IsInState(RISE_STATE)) {
        // Slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, so the hammer is still 0.844 of
        // the way down.
        const float eased = t * t * (3.0f - 2.0f * t);
        return 1.0f - eased;
    }
    return 0.0f;
}

void HammerSwingClip::LateUpdate() {
    const float lowered = Lowered();
    // The angles are blended one by one: raised 90 and struck 0 give 67.5 degrees at a quarter
    // down.
    transform()->SetLocalRotation(
        Math::Euler(_raisedAngles + (_struckAngles - _raisedAngles) * lowered));
}

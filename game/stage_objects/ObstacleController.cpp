/*
 * Turns an obstacle's record into its pose and its running loops. ImportData and Start both lead
 * to SetUp, which places the object, finds the animator, stops the old loops and starts new ones.
 * The animator has to be found first, because its presence decides between spinning and the
 * animation loop. The slide and the animation are kept in Sequence members, while the spin has no
 * handle and is stopped through its target, the model's transform.
 */
#include "game/stage_objects/ObstacleController.h"
#include "game/level/StageObjectLimits.h"

#include <cmath>
#include <string_view>

#include "game/stage_objects/ObstacleModelController.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

namespace {

std::string Number(float value) {
    return Json::ToJson(value);
}

}  // namespace

void ObstacleController::Awake() {
    CheckSceneRefs(*this, "ObstacleController", {SCENE_REF(_model)});
}

void ObstacleController::Start() {
    // SetUp writes the record's pose to the object, so the record first takes the current pose;
    // otherwise an obstacle moved since the import would jump back.
    RefreshPoseFromObject();
    // Variants are switched before SetUp, so its animator search meets the model's children in
    // their final active state.
    if (auto* models = _model->GetComponent<ObstacleModelController>()) models->SetUpModel();
    SetUp();
}

// Reading goes into a copy, so a failed read leaves the current record whole. SetUp runs in either
// case and restarts the loops.
void ObstacleController::ImportData(std::string data) {
    ObstacleSaveData incoming = _customParameters;
    if (ReadRecord(_objectID, data, incoming)) {
        KeepUsableMembers(incoming, _customParameters);
        _customParameters = incoming;
    }
    // A component that failed its wake-time check has switched itself off and stays inert.
    if (enabled()) SetUp();
}

void ObstacleController::ExportData(std::string& ID, std::string& data) {
    ID = _objectID;
    // The pose comes from the live object, the other members from the record as last accepted.
    RefreshPoseFromObject();
    data = WriteRecord(_customParameters);
}

void ObstacleController::KeepUsableMembers(ObstacleSaveData& incoming,
                                           const ObstacleSaveData& previous) const {
    auto refuse = [&](std::string_view member, const std::string& why, const std::string& kept) {
        Debug::LogError("Stage object '" + _objectID + "': its record's " + std::string(member) +
                        " " + why + "; it keeps " + kept);
    };
    // NaN fails this comparison as well and is refused like a negative value.
    auto duration = [&](std::string_view member, float& value, float kept) {
        if (value >= 0.0f) return;
        refuse(member, Number(value) + " is a negative duration", Number(kept));
        value = kept;
    };
    duration("MoveTime", incoming.MoveTime, previous.MoveTime);
    duration("StopTime", incoming.StopTime, previous.StopTime);
    duration("TimeBetweenAction", incoming.TimeBetweenAction, previous.TimeBetweenAction);
    duration("TimeWaitAfterAction", incoming.TimeWaitAfterAction, previous.TimeWaitAfterAction);
    if (std::abs(incoming.RotationSpeed) > StageObjectLimits::kMaxRotationSpeed) {
        refuse("RotationSpeed",
               Number(incoming.RotationSpeed) + " is beyond " +
                   Number(StageObjectLimits::kMaxRotationSpeed) + " either way",
               Number(previous.RotationSpeed));
        incoming.RotationSpeed = previous.RotationSpeed;
    }
    const float length = glm::length(incoming.Rotation);
    // The negated comparison also catches NaN, and the finite check catches an overflowing length.
    // A rotation that passes is scaled to length 1, so (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        refuse("Rotation", "has no length", "the rotation it had");
        incoming.Rotation = previous.Rotation;
    } else {
        incoming.Rotation = incoming.Rotation / length;
    }
}

// Position and rotation are in world space, the scale is local; SetUp writes them back in the same
// spaces.
void ObstacleController::RefreshPoseFromObject() {
    const Transform* t = transform();
    _customParameters.Postion = t->position();
    _customParameters.Rotation = t->rotation();
    _customParameters.Scale = t->localScale();
}

void ObstacleController::SetUp() {
    Transform* t = transform();
    t->SetPositionAndRotation(_customParameters.Postion, _customParameters.Rotation);
    t->SetLocalScale(_customParameters.Scale);
    _obstacleAnimator = _model->GetComponentInChildren<Animator>();
    // Where the template (or the previous record) starts the slide, until the record is read.
    _model->transform()->SetLocalPosition(_startMoveTarget);

    _startMoveTarget = _customParameters.StartMoveTarget;
    _endMoveTarget = _customParameters.EndMoveTarget;
    _moveTime = _customParameters.MoveTime;
    _stopTime = _customParameters.StopTime;
    _rotationSpeed = _customParameters.RotationSpeed;
    _timeBetweemAction = _customParameters.TimeBetweenAction;
    _timeWaitAfterAction = _customParameters.TimeWaitAfterAction;

    // This includes a delayed slide still waiting from an earlier set-up, which would otherwise
    // fire in the middle of the new one.
    StopLoops();
    if (_delayTime > 0.0f) {
        _delayedSlide = DOTween::Sequence()
                            .AppendInterval(_delayTime)
                            .AppendCallback(Callback<>(this, &ObstacleController::MoveObstacle))
                            .SetTarget(this);
    } else {
        MoveObstacle();
    }
    RotateObstacle();
    DoObstacleAnimation();
}

void ObstacleController::StopLoops() {
    _delayedSlide.Kill();
    _moveSequence.Kill();
    _animationSequence.Kill();
}

void ObstacleController::MoveObstacle() {
    _startMoveTarget = _customParameters.StartMoveTarget;
    _endMoveTarget = _customParameters.EndMoveTarget;
    _moveTime = _customParameters.MoveTime;
    _stopTime = _customParameters.StopTime;
    _moveSequence.Kill();

    Transform* model = _model->transform();
    model->SetLocalPosition(_startMoveTarget);
    const Vector3 along = _endMoveTarget - _startMoveTarget;
    // With no distance or no duration the model simply rests at its start target.
    if (glm::dot(along, along) < SAME_TARGET_SQUARED || _moveTime == 0.0f) return;

    // Yoyo plays every second loop backwards, so the pause ending one pass joins the pause opening
    // the next. With StopTime 2 and MoveTime 3 the model waits 1 s at first, slides for 3 s, then
    // stands 1 + 1 = 2 s at each end; there and back takes 10 s.
    const float pause = _stopTime * 0.5f;
    _moveSequence = DOTween::Sequence()
                        .AppendInterval(pause)
                        .Append(DOLocalMove(model, _endMoveTarget, _moveTime))
                        .AppendInterval(pause)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetTarget(this);
}

void ObstacleController::RotateObstacle() {
    _rotationSpeed = _customParameters.RotationSpeed;
    if (_obstacleAnimator) return;  // an animated obstacle never spins

    Transform* model = _model->transform();
    // Without the kill and the reset, a second set-up would add another spin on top of the first,
    // starting from whatever angle the model had reached.
    DOTween::Kill(model);
    model->SetLocalRotation(Math::Identity());
    if (_rotationSpeed == 0.0f) return;
    // The sign gives the direction, the size the pace: a half turn takes 2 / |speed| seconds, so a
    // speed of 4 needs 0.5 s and makes one full turn a second. Incremental loops carry on from the
    // last angle instead of snapping back.
    const float halfTurn = _rotationSpeed > 0.0f ? 180.0f : -180.0f;
    DOLocalRotate(model, Vector3(0.0f, halfTurn, 0.0f), 2.0f / std::abs(_rotationSpeed))
        .SetLoops(-1, LoopType::Incremental);
}

void ObstacleController::DoObstacleAnimation() {
    _timeBetweemAction = _customParameters.TimeBetweenAction;
    _timeWaitAfterAction = _customParameters.TimeWaitAfterAction;
    Animator* animator = _obstacleAnimator.Get();
    if (animator == nullptr) return;

    _animationSequence.Kill();
    const Ref<Animator> target = animator;
    // With TimeWaitAfterAction 1 and TimeBetweenAction 2, "start" fires at 0 s, "stop" at 1.5 s
    // and "start" again at 4 s. The padding keeps the loop one second long even when both times
    // are 0.
    _animationSequence =
        DOTween::Sequence()
            .AppendCallback(Callback<>([target] { target->SetTrigger(START_TRIGGER); }, animator))
            .AppendInterval(_timeWaitAfterAction + ACTION_PADDING)
            .AppendCallback(Callback<>([target] { target->SetTrigger(STOP_TRIGGER); }, animator))
            .AppendInterval(_timeBetweemAction + ACTION_PADDING)
            .SetLoops(-1, LoopType::Restart)
            .SetTarget(this);
}

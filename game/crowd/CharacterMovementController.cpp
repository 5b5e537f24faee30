/*
 * Moves the crowd sideways in local space while the spline follower carries it along the road.
 * Each frame runs a chain: input shifts _stickmanMoveTarget within the limit, _stickmanParent
 * chases that target, and the camera target follows from where the parent now stands. _isMovable
 * gates the first two steps but not the camera, which still has to ease into the fight position
 * while steering is off. CharacterController chooses the mode and supplies the limit.
 */
#include "game/crowd/CharacterMovementController.h"

#include <algorithm>
#include <cmath>

#include "game/crowd/CharacterController.h"
#include "game/crowd/InputManager.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/tween/DOTween.h"
#include "utils/SceneRefs.h"

namespace {

// A straight step from `current` towards `target` of at most `maxStep`, stopping exactly on it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxStep) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // Returning the target itself avoids overshoot, and the zero test keeps the division below
    // from a zero length even if the step is negative.
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + delta / distance * maxStep;
}

}  // namespace

void CharacterMovementController::Awake() {
    _characterController = GetComponent<CharacterController>();
    _splineFollower = GetComponent<SplineFollower>();
    CheckSceneRefs(*this, "CharacterMovementController",
                   {SCENE_REF(_splineFollower), SCENE_REF(_stickmanMoveTarget),
                    SCENE_REF(_stickmanParent), SCENE_REF(_cameraTarget)});
}

void CharacterMovementController::Start() {
    // The session's input manager; a crowd standing outside a play session keeps the one it was
    // given.
    if (PlaySceneController* session = PlaySceneController::Instance()) {
        if (InputManager* input = session->GetInputManager()) _inputManager = input;
    }
}

void CharacterMovementController::Update() {
    MoveHorizontally();
    MoveStickmanToTarget();
    MoveCameraTargetToPos();
}

void CharacterMovementController::MoveHorizontally() {
    if (!_isMovable) return;
    // A crowd outside a play session may have no input to steer by.
    const InputManager* input = _inputManager.Get();
    if (input == nullptr) return;
    Transform* target = _stickmanMoveTarget->transform();
    float x = target->localPosition().x;
    if (input->GetIfFingerTouching()) {
        // std::clamp lets NaN through, so a step that is not finite is never taken.
        const float moved = x + input->GetHorizontalInputValue() * _moveHorizontalSpeed;
        if (std::isfinite(moved)) x = moved;
    }
    // A position that is already not finite goes back to the centre; otherwise it would stay
    // broken, as each step builds on the last.
    if (!std::isfinite(x)) x = 0.0f;
    // Done without a touch as well, because the limit shrinks as the crowd grows and the target
    // has to come in with it.
    x = std::clamp(x, -_horizontalMoveLimit, _horizontalMoveLimit);
    target->SetLocalPosition({x, 0.0f, 0.0f});
}

void CharacterMovementController::MoveStickmanToTarget() {
    if (!_isMovable) return;
    Transform* moved = _stickmanParent->transform();
    moved->SetLocalPosition(MoveTowards(moved->localPosition(),
                                        _stickmanMoveTarget->transform()->localPosition(),
                                        kStickmanFollowSpeed * Time::deltaTime()));
}

void CharacterMovementController::MoveCameraTargetToPos() {
    // Only y and z of the fight position take effect, as x is replaced below.
    _camTargetPos = _isFighting ? _camFightPos : Vector3(0.0f);
    _stickmanCenterPos = _stickmanParent->transform()->localPosition();
    _moveCamDistance = _horizontalMoveLimit - 1.0f;
    const float x = _stickmanCenterPos.x;
    // The camera stays centred until the crowd comes within 1 unit of its limit and then follows
    // only the excess. With a limit of 4, the crowd at 2 gives 0, at 3.5 gives 0.5 and at -3.5
    // gives -0.5.
    _camTargetPos.x =
        std::fabs(x) <= _moveCamDistance ? 0.0f : x - std::copysign(_moveCamDistance, x);

    Transform* moved = _cameraTarget->transform();
    moved->SetLocalPosition(
        MoveTowards(moved->localPosition(), _camTargetPos, kCameraFollowSpeed * Time::deltaTime()));
}

void CharacterMovementController::StartMoveForward() {
    _isMovable = true;
    ChangeGroupSpeed(_moveForwardSpeed);
}

void CharacterMovementController::StopMoveForward() {
    _isMovable = false;
    ChangeGroupSpeed(0.0f);
}

// The argument is not used: the crowd does not head for the enemy object but creeps on along the
// spline, with steering off until StartMoveForward.
void CharacterMovementController::MoveGroupToEnemyTarget(GameObject*) {
    _isMovable = false;
    ChangeGroupSpeed(kFightCreepSpeed);
}

void CharacterMovementController::ChangeGroupSpeed(float speed) {
    _splineFollower->SetFollowSpeed(speed);
}

void CharacterMovementController::SetHorizontalMoveLimit(float limit) {
    // The largest crowd, of radius 15, asks for 5.5 - 15 = -9.5. The lower bound matters because
    // MoveHorizontally clamps between minus and plus the limit, and a negative limit would swap
    // those ends.
    const float goal = std::clamp(limit, kMinHorizontalMoveLimit, kMaxHorizontalMoveLimit);
    // A newer limit replaces one still easing, so two eases never fight over the value.
    _moveLimitTween.Kill();
    // The tween reads the present limit as its start, so a replaced ease continues from where it
    // stood, without a jump.
    _moveLimitTween = DOTween::To([this] { return _horizontalMoveLimit; },
                                  [this](float value) { UpdateHorizontalMoveLimit(value); }, goal,
                                  kHorizontalMoveLimitEaseTime)
                          .SetTarget(this);
}

void CharacterMovementController::UpdateHorizontalMoveLimit(float limit) {
    _horizontalMoveLimit = limit;
}

// Only sets the flag; MoveCameraTargetToPos reads it on each frame and eases the camera over.
void CharacterMovementController::MoveCameraToFightPos(bool isFighting) {
    _isFighting = isFighting;
}

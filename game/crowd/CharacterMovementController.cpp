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

namespace {

// A straight step from `current` towards `target` of at most `maxStep`, stopping exactly on it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxStep) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + delta / distance * maxStep;
}

}  // namespace

void CharacterMovementController::Start() {
    _characterController = GetComponent<CharacterController>();
    _splineFollower = GetComponent<SplineFollower>();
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
    const InputManager* input = _inputManager.Get();
    GameObject* target = _stickmanMoveTarget.Get();
    if (input == nullptr || target == nullptr) return;
    float x = target->transform()->localPosition().x;
    if (input->GetIfFingerTouching()) {
        // std::clamp lets NaN through, so a step that is not finite is never taken.
        const float moved = x + input->GetHorizontalInputValue() * _moveHorizontalSpeed;
        if (std::isfinite(moved)) x = moved;
    }
    if (!std::isfinite(x)) x = 0.0f;
    x = std::clamp(x, -_horizontalMoveLimit, _horizontalMoveLimit);
    target->transform()->SetLocalPosition({x, 0.0f, 0.0f});
}

void CharacterMovementController::MoveStickmanToTarget() {
    if (!_isMovable) return;
    GameObject* parent = _stickmanParent.Get();
    const GameObject* target = _stickmanMoveTarget.Get();
    if (parent == nullptr || target == nullptr) return;
    Transform* moved = parent->transform();
    moved->SetLocalPosition(MoveTowards(moved->localPosition(),
                                        target->transform()->localPosition(),
                                        kStickmanFollowSpeed * Time::deltaTime()));
}

void CharacterMovementController::MoveCameraTargetToPos() {
    _camTargetPos = _isFighting ? _camFightPos : Vector3(0.0f);
    if (const GameObject* parent = _stickmanParent.Get())
        _stickmanCenterPos = parent->transform()->localPosition();
    _moveCamDistance = _horizontalMoveLimit - 1.0f;
    const float x = _stickmanCenterPos.x;
    _camTargetPos.x =
        std::fabs(x) <= _moveCamDistance ? 0.0f : x - std::copysign(_moveCamDistance, x);

    GameObject* camera = _cameraTarget.Get();
    if (camera == nullptr) return;
    Transform* moved = camera->transform();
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

void CharacterMovementController::MoveGroupToEnemyTarget(GameObject*) {
    _isMovable = false;
    ChangeGroupSpeed(kFightCreepSpeed);
}

void CharacterMovementController::ChangeGroupSpeed(float speed) {
    SplineFollower* follower = _splineFollower.Get();
    // The brain may ask before this component's own start has found the follower.
    if (follower == nullptr) {
        follower = GetComponent<SplineFollower>();
        _splineFollower = follower;
    }
    if (follower != nullptr) follower->SetFollowSpeed(speed);
}

void CharacterMovementController::SetHorizontalMoveLimit(float limit) {
    const float goal = std::clamp(limit, kMinHorizontalMoveLimit, kMaxHorizontalMoveLimit);
    // A newer limit replaces one still easing, so two eases never fight over the value.
    _moveLimitTween.Kill();
    _moveLimitTween = DOTween::To([this] { return _horizontalMoveLimit; },
                                  [this](float value) { UpdateHorizontalMoveLimit(value); }, goal,
                                  kHorizontalMoveLimitEaseTime)
                          .SetTarget(this);
}

void CharacterMovementController::UpdateHorizontalMoveLimit(float limit) {
    _horizontalMoveLimit = limit;
}

void CharacterMovementController::MoveCameraToFightPos(bool isFighting) {
    _isFighting = isFighting;
}

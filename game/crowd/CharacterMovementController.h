#pragma once
// Moves the player's crowd: forward along the road by the spline follower's speed, sideways by
// the player's drags.
//
// Every frame, in this order: the lateral target point (a child of the crowd object, only its
// local x ever non-zero) moves by the finger's horizontal input and is clamped to the current
// lateral limit; the crowd's visual root follows it at 45 units per second; the point the gameplay
// camera follows eases at 13 units per second towards its goal, which only shifts sideways by the
// amount the crowd has gone beyond one unit inside the limit, and sits 5 units ahead while the
// crowd fights. While steering is off the target and the crowd stay put; the camera point still
// eases. Lifting the finger leaves everything where it is.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

class CharacterController;
class InputManager;
class SplineFollower;

class CharacterMovementController : public Component {
public:
    Ref<CharacterController> _characterController;
    Ref<SplineFollower> _splineFollower;
    Ref<InputManager> _inputManager;
    Ref<GameObject> _stickmanMoveTarget;
    Ref<GameObject> _stickmanParent;
    Ref<GameObject> _cameraTarget;
    // Local units of lateral travel per unit of input.
    float _moveHorizontalSpeed = 1.0f;
    // Normal speed along the road, world units per second.
    float _moveForwardSpeed = 12.0f;
    float _horizontalMoveLimit = 5.0f;
    bool _isMovable = true;
    Vector3 _stickmanCenterPos{0.0f};
    Vector3 _camTargetPos{0.0f};
    Vector3 _camFightPos{0.0f, 0.0f, 5.0f};
    float _moveCamDistance = 4.0f;
    bool _isFighting = false;

    static constexpr float kMinHorizontalMoveLimit = 1.5f;
    static constexpr float kMaxHorizontalMoveLimit = 5.0f;
    static constexpr float kHorizontalMoveLimitEaseTime = 0.3f;
    static constexpr float kStickmanFollowSpeed = 45.0f;
    static constexpr float kCameraFollowSpeed = 13.0f;
    static constexpr float kFightCreepSpeed = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartMoveForward();
    void StopMoveForward();
    // The crowd creeps into the fight; its stickmen are pushed at the enemy by physics. `target`
    // is not used.
    void MoveGroupToEnemyTarget(GameObject* target);
    void ChangeGroupSpeed(float speed);
    // Eases the lateral limit to `limit` (clamped to 1.5 .. 5) over 0.3 s.
    void SetHorizontalMoveLimit(float limit);
    void UpdateHorizontalMoveLimit(float limit);
    void MoveCameraToFightPos(bool isFighting);

    float GetHorizontalMoveLimit() const { return _horizontalMoveLimit; }
    bool GetIsMovable() const { return _isMovable; }
    bool GetIsFighting() const { return _isFighting; }

private:
    void MoveHorizontally();
    void MoveStickmanToTarget();
    void MoveCameraTargetToPos();

    Tween _moveLimitTween;
};

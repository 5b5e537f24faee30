#pragma once
// An obstacle on the road: its model slides to and fro between two local targets, spins about
// its local up axis, or runs an animation loop ("start", a wait, "stop", a wait), as its record
// says. The parts of the model that kill carry an ObstacleColliderController.
//
// The level builder imports the record at once after cloning the template; the obstacle then
// sets itself up again when it starts (its record's pose taken from where it stands), so the loops
// always run from the beginning. Importing again stops the running slide and animation and resets
// the spin before new ones start.
//
// A record that does not read leaves the obstacle with the values it had (its template's, the
// first time). Within a record that reads, a member the obstacle cannot use (a negative duration,
// a rotation of no length, an absurd spin rate) is logged with the obstacle and the member and
// keeps the value it had.
#include <string>

#include "game/level/IStageObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Animator.h"
#include "platform/tween/DOTween.h"

class ObstacleController : public Component, public IStageObject {
public:
    struct ObstacleSaveData {
        Vector3 Postion{0.0f};
        Quaternion Rotation = Math::Identity();
        Vector3 Scale{1.0f};
        Vector3 StartMoveTarget{0.0f};
        Vector3 EndMoveTarget{0.0f};
        float DelayTime = 0.0f;
        float MoveTime = 0.0f;
        float StopTime = 0.0f;
        float RotationSpeed = 0.0f;
        float TimeBetweenAction = 0.0f;
        float TimeWaitAfterAction = 0.0f;
        JSON_RECORD(Postion, Rotation, Scale, StartMoveTarget, EndMoveTarget, DelayTime, MoveTime,
                    StopTime, RotationSpeed, TimeBetweenAction, TimeWaitAfterAction)
    };

    // The animator triggers of an animated obstacle.
    static constexpr const char* START_TRIGGER = "start";
    static constexpr const char* STOP_TRIGGER = "stop";
    // Added to each of the record's two animation pauses.
    static constexpr float ACTION_PADDING = 0.5f;
    // Targets closer than this (squared) count as one place: the model does not slide.
    static constexpr float SAME_TARGET_SQUARED = 1e-10f;

    // Set by the template.
    std::string _objectID;
    ObstacleSaveData _customParameters;
    Vector3 _startMoveTarget{0.0f};
    Vector3 _endMoveTarget{0.0f};
    float _delayTime = 0.0f;
    float _moveTime = 0.0f;
    float _stopTime = 0.0f;
    float _rotationSpeed = 0.0f;
    float _timeBetweemAction = 0.0f;
    float _timeWaitAfterAction = 0.0f;
    Ref<GameObject> _model;
    // Found among the model's children at set-up.
    Ref<Animator> _obstacleAnimator;

    void Awake() override;
    void Start() override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    void SetUp();

    // The running loops, for tests and the editor.
    const Sequence& moveSequence() const { return _moveSequence; }
    const Sequence& animationSequence() const { return _animationSequence; }

private:
    void RefreshPoseFromObject();
    // Checks the members of a record that read; a member the obstacle cannot use is logged and
    // keeps the value `previous` holds.
    void KeepUsableMembers(ObstacleSaveData& incoming, const ObstacleSaveData& previous) const;
    void StopLoops();
    void MoveObstacle();
    void RotateObstacle();
    void DoObstacleAnimation();

    Sequence _moveSequence;
    Sequence _animationSequence;
    // The pending start of the slide (the template's delay).
    Sequence _delayedSlide;
};

#include "game/enemies/EnemyController.h"

#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/level/StageObjectLimits.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/StageRecordChecks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "utils/SceneRefs.h"

void EnemyController::Awake() {
    _detectionCollier = GetComponentInChildren<SphereCollider>(true);
    CheckSceneRefs(*this, "EnemyController", {SCENE_REF(_detectionCollier)});
}

void EnemyController::Start() {
    // A group of no members dies here, before anyone can meet it, and its object goes.
    SetUp(_numberOfStickman);
    if (_currentState == BrainState::Died) return;
    _detectionCollier->SetRadius(_isRange ? RANGE_DETECTION_RADIUS : fightDistance);
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupStickmanType(_isRange);
}

void EnemyController::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag(GameConstants::PLAYER_TAG)) return;
    auto* player = other->GetComponentInParent<AbstractStickmansBrain>();
    // A crowd wiped out lies on the road for a moment before it goes: nothing to fight there.
    if (player == nullptr || player == this || player->GetBrainState() == BrainState::Died) return;
    Attack(player);
}

// ---------------------------------------------------------------------------------------------
// The stage record.

void EnemyController::ImportData(std::string data) {
    ReadRecord(_objectID, data, _customEnemyData);
    CheckRecord(_customEnemyData);
    const EnemyData& record = _customEnemyData;
    transform()->SetPositionAndRotation(record.Postion, record.Rotation);
    _numberOfStickman = record.NumberOfStickman;
    _numberOfArrow = record.NumberOfArrow;
    _timePerAttack = record.TimePerAttack;
}

void EnemyController::CheckRecord(EnemyData& record) const {
    using namespace StageRecordChecks;
    const Vector3 placed = Position(_objectID, "Postion", record.Postion, Vector3(0.0f));
    if (placed != record.Postion) {
        // Put back at the road's start, a group would fall on the crowd at once: it is left out.
        record.Postion = placed;
        record.NumberOfStickman = 0;
    }
    record.Rotation = Rotation(_objectID, "Rotation", record.Rotation);
    record.NumberOfStickman = Count(_objectID, "NumberOfStickman", record.NumberOfStickman,
                                    StageObjectLimits::kMaxEnemyStickmen);
    record.NumberOfArrow =
        Count(_objectID, "NumberOfArrow", record.NumberOfArrow, StageObjectLimits::kMaxEnemyArrows);
    record.TimePerAttack =
        Length(_objectID, "TimePerAttack", record.TimePerAttack, StageObjectLimits::kMaxDuration);
}

void EnemyController::ExportData(std::string& ID, std::string& data) {
    ID = _objectID;
    EnemyData& record = _customEnemyData;
    record.Postion = transform()->position();
    record.Rotation = transform()->rotation();
    record.NumberOfStickman = _numberOfStickman;
    record.NumberOfArrow = _numberOfArrow;
    record.TimePerAttack = _timePerAttack;
    data = WriteRecord(record);
}

// ---------------------------------------------------------------------------------------------
// The fight.

void EnemyController::Attack(AbstractStickmansBrain* targetGroup) {
    AbstractStickmansBrain::Attack(targetGroup);
    if (targetGroup == nullptr) return;  // enemies only ever fight the crowd they saw
    AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get();
    const int layer = GameConstants::PLAYER_LAYER;
    if (!_isRange) {
        targetGroup->Attack(this);
        if (visual != nullptr) {
            visual->SetGroupAttack(targetGroup, layer, false, 0, 0.0f);
            visual->SetGroupMoving();
        }
        StopWatching();
    } else if (!_detectedPlayer) {
        // Volleys only; the crowd runs on until it comes close.
        if (visual != nullptr)
            visual->SetGroupAttack(targetGroup, layer, true, _numberOfArrow, _timePerAttack);
        _detectionCollier->SetRadius(fightDistance * RANGE_MELEE_FACTOR);
    } else {
        if (visual != nullptr) {
            visual->SetGroupAttack(targetGroup, layer, false, 0, 0.0f);
            visual->SetGroupMoving();
        }
        targetGroup->Attack(this);
        StopWatching();
    }
    if (!_detectedPlayer)
        targetGroup->OnGroupDie.AddListener(Callback<>(this, &EnemyController::Celebrrate));
    _detectedPlayer = true;
}

void EnemyController::StopWatching() {
    // Charging, the enemy has nothing left to see, and its sphere would stand over the whole
    // fight in the physics world.
    _detectionCollier->SetEnabled(false);
}

void EnemyController::Die() {
    // Stickmen still dying when the group goes report afterwards: the group dies once.
    if (_currentState == BrainState::Died) return;
    AbstractStickmansBrain::Die();
    gameObject()->SetActive(false);
}

void EnemyController::Celebrrate() {
    AbstractStickmansBrain::Celebrrate();
    SetGroupIdle();
}

#pragma once
// The brain of the player's crowd.
//
// It sets the starting count from the unit upgrade, follows the level's start, end and result,
// grows the crowd at gates (ignoring further gates for a moment after one), switches between
// contact fighting and arrows, slows at wooden boxes, leads the crowd into fights, keeps the main
// collider and the lateral range in step with the crowd's size, and turns the crowd's death into a
// lost level half a second later.
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/session/GameEventsManager.h"
#include "platform/Coroutine.h"
#include "platform/Event.h"
#include "platform/SphereCollider.h"

class CharacterMovementController;
class CharacterEffectController;

class CharacterController : public AbstractStickmansBrain {
public:
    Ref<CharacterMovementController> _movementController;
    Ref<CharacterEffectController> _characterEffectController;
    float _timePerAttack = 0.5f;
    int addingStickman = 10;
    float _waitTimeBeforeInteraction = 0.5f;
    bool _isBusy = false;
    Ref<SphereCollider> _collider;
    GameEventsManager::GamePlayCallback _startGroupMovingEvent;
    GameEventsManager::GamePlayCallback _stopGroupMovingEvent;
    GameEventsManager::GamePlayCallback _stopControllingStickmanEvent;
    // Raised when the crowd grows: the number added and the visual's world position.
    Event<int, Vector3> OnMultiplyStickmans;
    Event<> OnSpawnNewStickman;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetUp(int initialStickman) override;
    void UpdateStickmanNumber(int addingNumber, bool isChangingVisual) override;
    void RemoveSingleStickman(GameObject* stickman) override;
    void StartGroupMoving() override;
    void Attack(AbstractStickmansBrain* targetGroup) override;
    void Die() override;
    void Celebrrate() override;

    void SetCharacterBusy();
    bool GetIsBusyStatus() const { return _isBusy; }
    void SlowDownGroupWhenHitBox();
    void ReleaseGroupAfterBreakBox();
    void SetStickmanToRange();
    void SetStickmanToNormal();
    void StopGroupMoving();
    // The visual's object, whose children are the visible stickmen.
    GameObject* GetStickmanGroup() const;
    float GetColliderSize() const;
    CharacterEffectController* GetCharacterEffectController() const;
};

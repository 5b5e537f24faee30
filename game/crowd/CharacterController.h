#pragma once
// The brain of the player's crowd.
//
// It sets the starting count from the unit upgrade, follows the level's start, end and result,
// grows the crowd at gates (ignoring further gates for a moment after one), switches between
// contact fighting and arrows, slows at wooden boxes, leads the crowd into fights, keeps the main
// collider and the lateral range in step with the crowd's size, and turns the crowd's death into a
// lost level half a second later.
#include <any>

#include "game/crowd/AbstractStickmansBrain.h"
#include "game/session/GameEventsManager.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/physics/SphereCollider.h"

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

    void Awake() override;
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

    // Gates are taken into account again.
    void ResetReady();
    // A bought unit level adds one stickman to the crowd standing in the menu; `n` is not used.
    void UpgradeStickmanUnit(int n);
    // The end of the road: the end segment takes the stickmen over and the count is hidden.
    void StopControllingStickman();
    // Registers (true) or unregisters (false) the crowd's handlers with the game events hub.
    void RegisterEventToMainGame(bool isRegister);
    // Keeps the main collider and the lateral range in step with the crowd's size.
    void SetColliderSize();

    // The collider radius of a crowd of `count`: 0.5 * sqrt(count / pi), held to 1 .. 15.
    static float ColliderRadiusFor(int count);

private:
    void OnStartGroupMovingEvent(const std::any& eventData);
    void OnStopGroupMovingEvent(const std::any& eventData);
    void OnStopControllingStickmanEvent(const std::any& eventData);
    Coroutine Co_ResetReady();
    Coroutine Co_LoseLevel();
};

#pragma once
// The stickmen of a crowd: one visible stickman per member, from a pool.
//
// A physics crowd (the player's) spawns new stickmen near its centre over a few frames and pulls
// every stickman towards the centre with a spring-like force, so the crowd packs itself and flows
// around obstacles. A formation crowd (an enemy group) places its stickmen on a hexagonal
// formation at once, where they stay until they fight.
//
// Work per step is bounded for crowds of thousands: the pull handles at most 70 stickmen per
// physics step (round robin), spawning at most 201 per frame, and a volley releases at most 40
// arrows before a 0.05 s pause. A lower count never removes stickmen: they leave only by dying.
#include <deque>

#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

class SingleStickmanController;

class StickmanGroupVisual : public AbstractStickmanGroupVisual {
public:
    static constexpr int PULL_SLICE = 70;
    static constexpr int SPAWNS_PER_FRAME = 201;
    static constexpr int ARROWS_PER_BURST = 40;
    static constexpr float ARROW_BURST_PAUSE = 0.05f;
    static constexpr float SPAWN_SETTLE_TIME = 0.3f;
    static constexpr float GROWTH_TIME = 0.1f;
    static constexpr float MIN_SPAWN_SCATTER = 1.0f;
    static constexpr float MIN_SHOOT_TIME = 0.5f;
    static constexpr float MAX_SHOOT_TIME = 10.0f;

    Ref<GameObject> _stickmanTemplate;  // template
    Ref<GameObject> _arrowTemplate;     // template
    // The visible living stickmen; new ones go to the front.
    std::deque<Ref<GameObject>> _stickmans;
    bool _isUsingPhysics = false;
    float _forceToCenter = 40.0f;
    float _attackingForce = 150.0f;
    int _controllingStickmanIndex = 0;
    Ref<AbstractStickmansBrain> _attackTarget;
    int _numberOfArrows = 0;
    float _timePerAttack = 0.0f;
    // Starts high and is not reset when a fight begins: the first volley of a visual comes at once.
    float _attackTimeCD = 5.0f;
    int _attackingLayer = 0;
    bool isSpawnningStickmans = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    void SetUpGroup(AbstractStickmansBrain* brain) override;
    void SetGroupStickmanType(bool isRange) override;
    void UpdateGroupNumber(int stickmanNumber, bool updateGroupVisual) override;
    void ClearGroup() override;
    void RemoveSingleStickman(GameObject* stickman) override;
    void SetGroupIdle() override;
    void SetGroupMoving() override;
    void SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange,
                        int arrowsNumber, float shootTime) override;
    void SetGroupDie() override;
    Vector3 GetAttackTarget() const override;

    int GetVisibleStickmanCount() const { return static_cast<int>(_stickmans.size()); }

private:
    // Takes a stickman from the pool under this object, sets it up and gives it the animation of
    // the brain's state; null when there is no template.
    SingleStickmanController* SpawnStickman();
    void SetStickmanAction(SingleStickmanController& stickman) const;
    void ApplyActionToAll();
    void SpawnFormation(int count);
    Coroutine Co_SpawnPhysicsStickmans();
    // Radius of the circle a physics spawn scatters newcomers in, for a crowd of `crowdSize`.
    float SpawnScatterRadius(int crowdSize) const;
    Coroutine Co_ShootArrows();
    void PullToCenter();
    void AttackByContact();
    void ShootArrow();
    bool BrainIsRanged() const;

    // The controller of each stickman of `_stickmans`, at the same index: the steps that steer
    // every stickman do not look it up on the object (a type test per component) each time.
    std::deque<Ref<SingleStickmanController>> _controllers;
    // Stickmen a running physics spawn has still to make: a gate that lands meanwhile must not
    // spawn them a second time.
    int _pendingSpawns = 0;
    CoroutineHandle _spawnRoutine;
};

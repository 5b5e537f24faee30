#pragma once
// What an enemy tower looks like and how it fights: a block whose body sinks into the ground as
// its hit points fall, and which shoots volleys of arrows from its top.
//
// Its count is its hit points. Each of the attackers' stickmen that runs into it costs it one and
// dies; at none it has sunk by its full height. While its brain attacks, a volley of
// `_numberOfArrows` leaves from the shoot point every `_timePerAttack` seconds, the first at once
// (the timer starts high). A few archers stand on top for show.
#include <vector>

#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "platform/core/GameObject.h"

class SingleStickmanController;

class TowerStickmanGroup : public AbstractStickmanGroupVisual {
public:
    // Arrows leave within this radius around the shoot point, this high over it.
    static constexpr float SHOOT_SPREAD = 2.0f;
    static constexpr float SHOOT_LIFT = 1.0f;

    Ref<GameObject> _towerBody;
    Ref<GameObject> _arrowTemplate;  // template
    Ref<GameObject> ShootPoint;
    float _towerHeight = 4.0f;
    float _towerHPStep = 1.0f;
    Ref<AbstractStickmansBrain> _attackTarget;
    int _attackingLayer = 0;
    int _numberOfArrows = 5;
    float _timePerAttack = 0.5f;
    // Starts high: the first volley leaves at once.
    float _attackTimeCD = 5.0f;
    std::vector<Ref<SingleStickmanController>> _stickmans;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    void SetUpGroup(AbstractStickmansBrain* brain) override;
    void UpdateGroupNumber(int stickmanNumber, bool updateGroupVisual) override;
    void ClearGroup() override;
    void SetGroupIdle() override;
    void SetGroupMoving() override;
    void SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange,
                        int arrowsNumber, float shootTime) override;
    void SetGroupDie() override;
    // The tower itself: attackers run at it.
    Vector3 GetAttackTarget() const override;

private:
    void ShootVolley();
};

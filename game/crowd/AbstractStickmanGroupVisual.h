#pragma once
// What a crowd looks like: the visible stickmen and their physics, or a tower that sinks as it
// loses members. Its brain tells it about every change of the count and of the fight.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class AbstractStickmansBrain;

class AbstractStickmanGroupVisual : public Component {
public:
    Ref<AbstractStickmansBrain> _groupBrain;
    bool _isRange = false;
    // Once set, the visual no longer steers or attacks with its stickmen (the end of the level
    // takes them over).
    bool _isStopControlling = false;

    // Overrides call the base first.
    virtual void SetUpGroup(AbstractStickmansBrain* brain);
    virtual void SetGroupStickmanType(bool isRange);
    // Makes what is seen match the new total `stickmanNumber`.
    virtual void UpdateGroupNumber(int stickmanNumber, bool updateGroupVisual) = 0;
    // Returns every visible stickman to its pool.
    virtual void ClearGroup() = 0;
    // Forgets one stickman that has died (it returns itself to its pool).
    virtual void RemoveSingleStickman(GameObject* stickman);
    virtual void SetGroupIdle() = 0;
    virtual void SetGroupMoving() = 0;
    // `attackLayer`: the layer of the stickmen this crowd hurts. `arrowsNumber` 0: one arrow per
    // visible stickman. `shootTime`: seconds between volleys.
    virtual void SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange,
                                int arrowsNumber, float shootTime) = 0;
    virtual void SetGroupDie() = 0;
    // The world position opponents aim at.
    virtual Vector3 GetAttackTarget() const = 0;

    void StopControllingGroup() { _isStopControlling = true; }
};

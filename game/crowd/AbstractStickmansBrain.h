#pragma once
// The brain of a crowd: the only place where a crowd's member count changes.
//
// Every crowd (the player's and every enemy group or tower) is a brain on one object with its
// visual and its floating count among the children. The brain tells the visual about every change
// and shows the count; other crowds and stage objects talk only to the brain. Two crowds fight by
// calling each other's Attack and subscribing to each other's OnGroupDie; members are then lost one
// by one through physical contacts, each dying stickman reporting through RemoveSingleStickman.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

class AbstractStickmanGroupVisual;
class StickmanNumberIndicator;

class AbstractStickmansBrain : public Component {
public:
    enum class BrainState : int32_t { Idle = 0, Run = 1, Attack = 2, Died = 3 };

    BrainState _currentState = BrainState::Idle;
    // Must hold the starting count before SetUp runs; the derived brain fills it.
    int _numberOfStickman = 0;
    Ref<AbstractStickmanGroupVisual> _stickmanGroupVisualController;
    Ref<StickmanNumberIndicator> _indicator;
    bool _isRange = false;
    // Invoked by Die. Other crowds subscribe while they fight this one; nothing unsubscribes them.
    Event<> OnGroupDie;

    // Finds the visual and the indicator among this object and its children, introduces the brain
    // to the visual and builds it for the current count. The argument is not used.
    virtual void SetUp(int initialStickman);
    // Adds `addingNumber` (may be zero or negative); dies at zero or less; then, always, the visual
    // and the indicator are given the new count.
    virtual void UpdateStickmanNumber(int addingNumber, bool isChangingVisual);
    // One visible stickman has died.
    virtual void RemoveSingleStickman(GameObject* stickman);
    virtual void SetGroupIdle();
    virtual void StartGroupMoving();
    // `targetGroup` may be null: a ranged crowd shooting straight ahead.
    virtual void Attack(AbstractStickmansBrain* targetGroup);
    // No guard: every call repeats the death; derived brains that may die twice check the state.
    virtual void Die();
    virtual void Celebrrate();

    // Where opponents run at and arrows aim near: the visual's target, or this object's position.
    Vector3 GetGroupPosForAttack() const;
    int GetNumberOfStickman() const { return _numberOfStickman; }
    BrainState GetBrainState() const { return _currentState; }
    // The visual's object, which moves with the stickmen; arrows home on it. Null without a visual.
    GameObject* GetGroupPositionObject() const;
    bool GetIfIsRangeGroup() const { return _isRange; }
};

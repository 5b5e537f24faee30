#pragma once
// The base of the segments that end a level: the stair and the boss fight.
//
// The level builder hands it the stage data right after it places the segment at the end of the
// road. The first time a collider tagged "Player" (the crowd's main collider) enters the segment's
// trigger, StartEndLevel tells the play session that the end is reached; that part runs once
// however often the crowd touches the trigger, and subclasses add their own steps around it.
#include "game/level/StageData.h"
#include "platform/core/Component.h"

class AbstractEndLevelController : public Component {
public:
    virtual void SetUpData(const StageData& stageData);

protected:
    AbstractEndLevelController() = default;
    AbstractEndLevelController(const AbstractEndLevelController&) = default;

    virtual void StartEndLevel();

public:
    virtual void FinishEndLevel();

    void OnTriggerEnter(Collider* other) override;

    bool isEndLevelStarted() const { return _isEndLevelStarted; }
    bool isEndLevelEnded() const { return _isEndLevelEnded; }
    const StageData& stageData() const { return _stageData; }

protected:
    bool _isEndLevelStarted = false;
    bool _isEndLevelEnded = false;
    StageData _stageData;
};

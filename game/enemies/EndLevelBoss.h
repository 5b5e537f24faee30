#pragma once
// The boss fight that ends every fourth level. The fight itself is not built yet; the segment
// already takes its two timings from the stage data, so stage assets can be tried with it.
#include "game/enemies/AbstractEndLevelController.h"

class EndLevelBoss : public AbstractEndLevelController {
public:
    void SetUpData(const StageData& stageData) override {
        AbstractEndLevelController::SetUpData(stageData);
        _bossSurviveTime = stageData.EndSegment.BossSurviveTime;
        _timeBetweenAttackOfBoss = stageData.EndSegment.BossTimeBetweenAttack;
    }

    float bossSurviveTime() const { return _bossSurviveTime; }
    float timeBetweenAttackOfBoss() const { return _timeBetweenAttackOfBoss; }

private:
    float _bossSurviveTime = 0.0f;
    float _timeBetweenAttackOfBoss = 0.0f;
};

#pragma once
// Turns a stage asset into the road, the end segment and the stage objects.
//
// For now it only records which stage asset an activation asked for and reports the level length;
// laying out the road comes with the level builder itself.
#include "platform/Component.h"

class LevelMaker : public Component {
public:
    void SetUp(int level);
    // Total road length minus 10 (0 until a road is laid).
    float GetLevelLength() const { return _levelLength; }
    // The stage asset number SetUp was given; -1 before.
    int BuiltStageAsset() const { return _builtStageAsset; }

private:
    float _levelLength = 0.0f;
    int _builtStageAsset = -1;
};

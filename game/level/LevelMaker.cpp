#include "game/level/LevelMaker.h"

#include <string>

#include "platform/Debug.h"

void LevelMaker::SetUp(int level) {
    _builtStageAsset = level;
    Debug::Log("LevelMaker: building stage asset " + std::to_string(level));
}

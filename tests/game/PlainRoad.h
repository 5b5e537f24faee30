#pragma once
// Engine options whose stage 1 is a plain road (three straight pieces, nothing on them, and the
// stair), laid over the game's own assets: tests that place their own objects or watch the crowd
// run start from it.
#include <string>

#include "platform/core/Engine.h"

inline Engine::Options PlainRoadOptions() {
    Engine::Options options;
    options.assetOverlay = std::string(STICKFOLK_SOURCE_DIR) + "/tests/fixtures/plain_road";
    options.seed = 7;
    return options;
}

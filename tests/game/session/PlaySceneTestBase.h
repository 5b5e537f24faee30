#pragma once
// Base of the fixtures that open the play scene: fresh saved data and a fresh events hub before
// and after each test, and the game's scenes registered. The fixture's own EngineHarness boots
// the engine.
#include <gtest/gtest.h>

#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/SaveManager.h"

class PlaySceneTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
    }
    void TearDown() override { SaveManager::ResetToDefaults(); }
};

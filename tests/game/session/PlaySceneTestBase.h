#pragma once
// Base of the fixtures that open the play scene: fresh saved data and a fresh events hub before
// and after each test, the game's scenes registered and, when the fixture's own EngineHarness has
// booted the engine, the analytics SDK ready as the start-up leaves it (a harness made inside a
// test calls MakeAnalyticsReady itself).
#include <gtest/gtest.h>

#include "game/crowd/CharacterController.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "tests/helpers/AnalyticsReady.h"

class PlaySceneTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
        if (Engine::isRunning()) MakeAnalyticsReady();
    }
    void TearDown() override { SaveManager::ResetToDefaults(); }

    // Opens the play scene in `h`, stepping frames of `frame` s; the crowd grows to `members`,
    // all of them standing there in the menu.
    static CharacterController* OpenWithCrowd(EngineHarness& h, int members, float frame) {
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        PlaySceneController* session = PlaySceneController::Instance();
        EXPECT_NE(session, nullptr);
        if (session == nullptr) return nullptr;
        CharacterController* crowd = session->GetCharacterController();
        h.Step(10, frame);
        crowd->UpdateStickmanNumber(members - crowd->GetNumberOfStickman(), true);
        h.Step(30, frame);
        return crowd;
    }
};

/*
 * Checks the play scene's debug strip: the text of its time label, its visibility by kind of
 * build, and the stage number its two scene buttons pass on. Strip() finds the controller under
 * the session's object even while it is inactive, and ActiveStrip() narrows that to one that can
 * be seen, so a hidden strip and a missing one stay distinct. The fixture boots a development
 * build and stores the stage before loading the scene. The build test boots an engine for either
 * kind and repeats the base fixture's preparation itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/editor/LevelEditorController.h"
#include "game/level/LevelMaker.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlaySceneDebugController.h"
#include "game/session/SessionData.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

TEST(PlaySceneDebugTimeTest, TheLabelShowsTheSecondsWithOneDecimal) {
    // The label stays in seconds and rounds instead of cutting: 59.96 becomes 60.0, and 125 is not
    // split into minutes.
    const std::pair<float, const char*> cases[] = {{0.0f, "Time: 0.0"},
                                                   {12.34f, "Time: 12.3"},
                                                   {59.96f, "Time: 60.0"},
                                                   {125.0f, "Time: 125.0"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PlaySceneDebugController::TimeText(seconds), text) << seconds;
}

// The play scene's strip, active or not; null without a play scene.
PlaySceneDebugController* Strip() {
    const PlaySceneController* session = PlaySceneController::Instance();
    return session != nullptr
               ? session->gameObject()->GetComponentInChildren<PlaySceneDebugController>(true)
               : nullptr;
}

PlaySceneDebugController* ActiveStrip() {
    PlaySceneDebugController* strip = Strip();
    return strip != nullptr && strip->gameObject()->activeInHierarchy() ? strip : nullptr;
}

class PlaySceneDebugTest : public PlaySceneTestBase {
protected:
    // Static because it runs in the initialiser of `h`, while the fixture is still being built.
    static Engine::Options Development() {
        Engine::Options options;
        options.developmentBuild = true;
        return options;
    }
    // Opens the play scene on the stored stage `stage`.
    PlaySceneController* Open(int stage) {
        // The record must be in the preferences before the scene loads; for stage 3 it holds
        // "UnlockedLevel":3.
        PlayerPrefs::SetString("PlayerProgress",
                               R"({"SaveName":"PlayerProgress","UnlockedLevel":)" +
                                   std::to_string(stage) + R"(,"TimePlayedPerLevel":1})");
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        h.Step(2);
        return PlaySceneController::Instance();
    }

    // Members are built before SetUp() runs, so the base finds the engine running and makes the
    // analytics ready.
    EngineHarness h{Development()};
};

TEST(PlaySceneDebugStripTest, OnlyDevelopmentBuildsShowTheStrip) {
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development);
        Engine::Options options;
        options.developmentBuild = development;
        // The harness lives for one pass of the loop, so the first engine is gone before the
        // second boots.
        EngineHarness h(options);
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
        MakeAnalyticsReady();
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        h.Step(2);
        // The strip exists in both builds; the development flag decides whether it is active.
        ASSERT_NE(Strip(), nullptr);
        EXPECT_EQ(ActiveStrip() != nullptr, development);
        SaveManager::ResetToDefaults();
    }
}

TEST_F(PlaySceneDebugTest, TheLabelFollowsTheRunsTimeEveryFifthOfASecond) {
    PlaySceneController* session = Open(3);
    ASSERT_NE(session, nullptr);
    PlaySceneDebugController* strip = ActiveStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->_sessionData, session->GetSessionData()) << "this run's record";
    session->GetSessionData()->TimePlayedInSec = 12.34f;
    h.Step(12, 1.0f / 60.0f);  // 0.2 s: the next refresh
    EXPECT_EQ(strip->_timePlayedText->text(), "Time: 12.3");
    session->GetSessionData()->TimePlayedInSec = 13.0f;
    // Three frames are 0.05 s, short of the 0.2 s interval, so the label keeps 12.3 while the
    // record already says 13.
    h.Step(3, 1.0f / 60.0f);
    EXPECT_EQ(strip->_timePlayedText->text(), "Time: 12.3") << "not before the next refresh";
}

TEST_F(PlaySceneDebugTest, TheButtonsHandOverTheStageNumberUnwrapped) {
    // Stage 57 is played on the wrapped stage asset 17; the buttons pass 57 on as it is.
    PlaySceneController* session = Open(57);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetLevelMakerController()->BuiltStageAsset(), 17);
    h.ClearLog();
    ActiveStrip()->ReloadMainScene();
    // The old scene reports asset 17, so this condition cannot be met before the reloaded scene
    // has built its level.
    ASSERT_TRUE(h.RunUntil(
        [] {
            const PlaySceneController* s = PlaySceneController::Instance();
            return s != nullptr && s->GetLevelMakerController()->BuiltStageAsset() == 57;
        },
        100));
    EXPECT_TRUE(h.Logged("LevelMaker: building stage asset 57"));
    // The log was cleared after the first opening, so a line for 17 here would mean that the
    // reload wrapped the number again.
    EXPECT_FALSE(h.Logged("LevelMaker: building stage asset 17"));
    // No asset 57: the builder's own fallback.
    EXPECT_EQ(PlaySceneController::Instance()->GetLevelMakerController()->loadedStage(), 0);
    EXPECT_EQ(PlaySceneController::Instance()->GetSessionData()->StageID, 57);

    h.Step(2);
    // The strip is looked up anew because the reload replaced the scene that held the earlier one.
    ActiveStrip()->GoToEditorScene();
    ASSERT_TRUE(
        h.RunUntil([] { return GameObject::Find("LevelEditorController") != nullptr; }, 100));
    const auto* editor =
        GameObject::Find("LevelEditorController")->GetComponent<LevelEditorController>();
    EXPECT_EQ(editor->_currentLevel, 57);
    EXPECT_EQ(editor->_levelMaker->BuiltStageAsset(), 57);
}

}  // namespace

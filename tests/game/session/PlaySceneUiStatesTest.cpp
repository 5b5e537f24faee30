// The play scene's overlay: what the main menu shows on each stage, the unit-upgrade pointer of
// stage 2, the progress map, the run's progress bar and the coin counter.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/session/CoinUIController.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GamePlayUIState.h"
#include "game/session/MainMenuUIState.h"
#include "game/session/PlaySceneUIController.h"
#include "game/session/ProgressMapBar.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/Popups/SettingController.h"
#include "tests/game/session/MenuTestBase.h"

namespace {

// Fixture for the overlay's states. OpenMenu() stores the stage and coins before it opens the
// scene, and its result belongs to that opening, so a test that opens the menu again takes the new
// pointer.
class PlaySceneUiStatesTest : public MenuTestBase {
protected:
    MainMenuUIState* OpenMenu(int stage, float coins = 0.0f) {
        SavePlayer(stage, coins);
        Open();
        return Find<MainMenuUIState>();
    }
    // Raises the start event directly in place of a tap. The menu's exit is animated, so callers
    // step frames before they look at the result.
    void StartRun() {
        GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    }
    // The menu's entrance and exit scale this parent, so checks of the animation read the
    // container and not the button.
    static Transform* ContainerOf(const Ref<GameObject>& button) {
        return button->transform()->parent();
    }
};

TEST_F(PlaySceneUiStatesTest, TheMenuShowsWhatTheStageCallsFor) {
    struct Case {
        int stage;
        bool menu;       // title, coins, map, settings, general hint, upgrade buttons
        bool colour;     // the colour wheel
        bool firstHint;  // the stage-1 hint
        bool pointer;    // the unit-upgrade pointer with its dimming
    };
    // Stage 1 shows its own hint alone, stage 2 adds the menu and the pointer but no colour wheel,
    // and stage 5 has the wheel and no pointer.
    const Case cases[] = {{1, false, false, true, false},
                          {2, true, false, false, true},
                          {5, true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        MainMenuUIState* m = OpenMenu(c.stage);
        // These eight objects share one expectation. It is read through the hierarchy, so an
        // object under an inactive parent counts as hidden.
        for (GameObject* go :
             {m->_backGround.Get(), m->_currentLevelText->gameObject(), m->_settingButton.Get(),
              m->_coinUI.Get(), m->_progressMap.Get(), m->_instructionUI.Get(),
              m->_unitUpgradeButton.Get(), m->_incomeUpgradeButton.Get()})
            EXPECT_EQ(go->activeInHierarchy(), c.menu) << go->name();
        EXPECT_EQ(m->_pickColorButton->activeInHierarchy(), c.colour);
        EXPECT_EQ(m->_firstLevelInstructionUI->activeInHierarchy(), c.firstHint);
        EXPECT_EQ(m->_upgradeInstruction->activeInHierarchy(), c.pointer);
        EXPECT_EQ(m->_instructionBG->activeInHierarchy(), c.pointer);
        if (c.menu) {
            EXPECT_EQ(m->_currentLevelText->text(), "Level " + std::to_string(c.stage));
            // The entrance has played out.
            EXPECT_EQ(m->_settingButton->GetComponent<RectTransform>()->anchoredPosition(),
                      Vector2(0.0f));
            EXPECT_EQ(ContainerOf(m->_unitUpgradeButton)->localScale(), Vector3(1.0f));
        }
    }
}

TEST_F(PlaySceneUiStatesTest, TheSettingsButtonAsksForTheSettingsPopup) {
    MainMenuUIState* m = OpenMenu(3);
    h.ClearLog();
    m->_settingButton->GetComponent<Button>()->Click();
    h.Step(5);
    GameObject* popup = GameObject::Find("/SettingController");
    ASSERT_NE(popup, nullptr) << "the scene manager opened it";
    EXPECT_EQ(popup->scene().name(), SettingController::SETTING_SCENE_NAME);
    // The popup lives in a scene of its own and the play scene stays loaded beneath it.
    EXPECT_EQ(PlaySceneController::Instance()->gameObject()->scene().name(),
              PlaySceneController::GAMEPLAY_SCENE);
}

TEST_F(PlaySceneUiStatesTest, StageTwoPointsAtTheUnitUpgradeUntilAnUpgradeButtonIsPressed) {
    MainMenuUIState* m = OpenMenu(2);
    ASSERT_TRUE(m->_upgradeInstruction->activeSelf());
    // The button and the pointer are drawn over the dimming.
    Transform* menu = m->transform();
    Transform* container = ContainerOf(m->_unitUpgradeButton);
    // Sibling indices can be compared only under one parent, so the shared parent is checked
    // before the drawing order.
    EXPECT_EQ(container->parent(), menu);
    EXPECT_EQ(m->_upgradeInstruction->transform()->parent(), menu);
    // Later siblings are drawn on top: the dimming first, then the button's container, then the
    // pointer.
    EXPECT_GT(container->GetSiblingIndex(), m->_instructionBG->transform()->GetSiblingIndex());
    EXPECT_GT(m->_upgradeInstruction->transform()->GetSiblingIndex(), container->GetSiblingIndex());
    h.Step(20);  // pulsing between 1 and 1.1
    const float scale = m->_upgradeInstruction->transform()->localScale().x;
    // A scale strictly above 1 shows that the pulse is running; a pointer standing still would be
    // at exactly 1.
    EXPECT_GT(scale, 1.0f);
    EXPECT_LE(scale, 1.1f);

    // The income button, out of reach here, dismisses it all the same.
    m->_incomeUpgradeButton->GetComponent<Button>()->Click();
    EXPECT_FALSE(m->_upgradeInstruction->activeSelf());
    EXPECT_FALSE(m->_instructionBG->activeSelf());
    // This stored mark outlives the menu, which is why the second opening of stage 2 below has no
    // pointer.
    EXPECT_EQ(PlayerPrefs::GetInt("Instruction_Unit_Shown"), 1);

    m = OpenMenu(2);
    EXPECT_FALSE(m->_upgradeInstruction->activeSelf());
    EXPECT_FALSE(m->_instructionBG->activeSelf());
}

TEST_F(PlaySceneUiStatesTest, TheRunHidesTheMenuKeepsTheCoinsAndShowsTheBar) {
    MainMenuUIState* m = OpenMenu(2);  // with the pointer up
    auto* run = Find<GamePlayUIState>();
    EXPECT_FALSE(run->gameObject()->activeSelf());
    StartRun();
    h.Step(30);
    EXPECT_EQ(Find<PlaySceneUIController>()->CurrentState(), run);
    // These parts leave by shrinking to zero, so their scale is checked; the objects further down
    // are switched off and are checked by their active flag.
    for (Transform* t : {m->_instructionUI->transform(), m->_settingButton->transform(),
                         m->_progressMap->transform(), m->_currentLevelText->transform(),
                         ContainerOf(m->_unitUpgradeButton), ContainerOf(m->_incomeUpgradeButton)})
        EXPECT_EQ(t->localScale(), Vector3(0.0f)) << t->gameObject()->name();
    EXPECT_FALSE(m->_backGround->activeSelf());
    EXPECT_FALSE(m->_upgradeInstruction->activeSelf());
    EXPECT_FALSE(m->_instructionBG->activeSelf());
    EXPECT_FALSE(m->_pickColorButton->activeSelf());
    // The coin counter belongs to the menu's controller but has to survive its exit, at its
    // resting position.
    EXPECT_TRUE(m->_coinUI->activeInHierarchy());
    EXPECT_EQ(m->_coinUI->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0.0f));
    EXPECT_EQ(run->_progressBar->transform()->localScale(), Vector3(1.0f));
    // The run's label is the bare number, where the menu writes "Level 2".
    EXPECT_EQ(run->_currentLevelText->text(), "2");
}

TEST_F(PlaySceneUiStatesTest, TheMapMarksTheStagesOfTheBlockReachedSoFar) {
    // Pairs of stage and indicator index. They fit (stage - 1) modulo 8: stage 8 gives 7, stage 9
    // starts a new block at 0, and stage 13 gives 12 modulo 8, which is 4.
    const std::pair<int, int> cases[] = {{8, 7}, {9, 0}, {13, 4}};
    for (auto [stage, at] : cases) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        OpenMenu(stage);
        auto* map = Find<ProgressMapBar>();
        Image* marker = map->_currentLevelIndicator.Get();
        // The marker is moved by making it a child of the reached dot, with no offset left over
        // from the one before.
        EXPECT_EQ(marker->transform()->parent(),
                  map->_singleLevelIndicators[static_cast<size_t>(at)]->transform());
        EXPECT_EQ(marker->gameObject()->GetComponent<RectTransform>()->anchoredPosition(),
                  Vector2(0.0f));
        for (int i = 0; i < ProgressMapBar::INDICATOR_COUNT; ++i) {
            const Image& dot = *map->_singleLevelIndicators[static_cast<size_t>(i)];
            // The comparison works both ways: dots up to the reached one share the marker's colour
            // and later ones must differ. On stage 13 dots 0 to 4 match and the rest do not.
            EXPECT_EQ(dot.color() == marker->color(), i <= at) << "indicator " << i;
        }
        const float pulse = marker->transform()->localScale().x;
        EXPECT_GE(pulse, 0.95f);
        EXPECT_LE(pulse, 1.1f);
    }
}

TEST_F(PlaySceneUiStatesTest, TheBarGoesAtTheEndOfABossStageAndStaysFullOnOthersUntilTheResult) {
    // Stage 8 ends with a boss and loses its bar at the end of the run; stage 7 keeps it until the
    // result.
    const std::pair<int, bool> cases[] = {{8, true}, {7, false}};
    for (auto [stage, hidden] : cases) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        OpenMenu(stage);
        StartRun();
        h.Step(30);
        PlaySceneController* session = PlaySceneController::Instance();
        session->PlayerReachEndLevel();  // the distance stops where it is
        // Set after the end is reached, when the session no longer moves the distance, so the full
        // value stays for the bar to read.
        session->GetSessionData()->DistanceTraveledPercent = 1.0f;
        h.Step(30);
        auto* run = Find<GamePlayUIState>();
        EXPECT_EQ(run->_progressBar->transform()->localScale(), Vector3(hidden ? 0.0f : 1.0f));
        // The fill is full on both stages, even where the bar itself has shrunk to zero.
        EXPECT_EQ(run->_progressBarFill->fillAmount(), 1.0f);
        // The result screen takes the top of the screen.
        session->WinLevel(session->GetRewardData());
        h.Step(30);
        EXPECT_EQ(run->_progressBar->transform()->localScale(), Vector3(0.0f));
    }
}

TEST_F(PlaySceneUiStatesTest, EveryCoinChangeIsPunchedWithoutGrowingTheCounter) {
    OpenMenu(5, 0.0f);
    auto* coins = Find<CoinUIController>();
    EXPECT_EQ(coins->_coinText->text(), "0");
    Transform* counter = coins->_coinParent->transform();
    float largest = 0.0f;
    // Twenty changes of 20 coins, three frames apart, so the punches overlap and add up to 400
    // coins.
    for (int i = 0; i < 20; ++i) {
        Player()->ChangeCoinValue(20.0f);
        h.Step(3);  // mid-punch when the next change comes
        largest = std::max(largest, counter->localScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    // Were a punch to start from the scale the last one had reached, the overlaps would build up
    // past 1.1. The small tolerance allows for float rounding.
    EXPECT_LE(largest, 1.1f + 1e-4f);
    // With no further change the last punch runs out, and the scale has to come back to exactly 1.
    h.Step(20);
    EXPECT_EQ(counter->localScale(), Vector3(1.0f));
    EXPECT_EQ(coins->_coinText->text(), "400");
}

}  // namespace

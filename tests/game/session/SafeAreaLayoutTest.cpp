// The play scene's interface and the result screens on a phone with a notch and a bar: what hangs
// from the edges hangs from the safe area's, the backdrops still cover the whole screen.
#include <gtest/gtest.h>

#include <string>

#include "game/session/GamePlayUIState.h"
#include "game/session/MainMenuUIState.h"
#include "game/session/PlaySceneUIController.h"
#include "game/session/WinSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "tests/game/session/MenuTestBase.h"

namespace {

// The notch of 120 pixels and the bar of 60 of a 1080 x 2340 phone; the canvases' scale is 1
// there, so canvas units are pixels.
constexpr ScreenInsets kPhone{0, 120, 0, 60};

Rect On(const GameObject* go) {
    return go->GetComponent<RectTransform>()->screenRect();
}

void ExpectInside(const GameObject* go, const Rect& area) {
    const Rect r = On(go);
    EXPECT_GE(r.x, area.x - 0.5f) << go->name();
    EXPECT_GE(r.y, area.y - 0.5f) << go->name();
    EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << go->name();
    EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << go->name();
}

class SafeAreaLayoutTest : public MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        h.backend().safeAreaInsets = kPhone;
        Screen::SetSize(1080, 2340);
    }
};

TEST_F(SafeAreaLayoutTest, TheMenuAndTheRunBarHangFromTheSafeAreaAndTheBackdropsFromTheScreen) {
    SavePlayer(5, 12500.0f);
    Open();
    auto* m = Find<MainMenuUIState>();
    auto* run = static_cast<GamePlayUIState*>(Find<PlaySceneUIController>()->_gamePlayState.Get());
    ASSERT_NE(m, nullptr);
    UiLayout::UpdateLayout();
    const Rect safe = Screen::safeArea();
    ASSERT_EQ(safe, (Rect{0.0f, 60.0f, 1080.0f, 2160.0f}));

    for (const GameObject* go :
         {m->_settingButton.Get(), m->_coinUI.Get(), m->_currentLevelText->gameObject(),
          m->_progressMap.Get(), m->_pickColorButton.Get(),
          m->_unitUpgradeButton->transform()->parent()->gameObject(),
          m->_incomeUpgradeButton->transform()->parent()->gameObject(), run->_progressBar.Get()})
        ExpectInside(go, safe);
    // As far from the safe area's edges as from a plain phone's: the top row 35 below the top,
    // the upgrades 170 + 10 over the bottom.
    const Rect setting = On(m->_settingButton.Get());
    EXPECT_NEAR(setting.y + setting.height, safe.y + safe.height - 35.0f, 0.5f);
    const Rect units = On(m->_unitUpgradeButton->transform()->parent()->gameObject());
    EXPECT_NEAR(units.y, safe.y + 180.0f, 0.5f);

    const Rect shade = On(m->_backGround.Get());
    EXPECT_EQ(shade, (Rect{0.0f, 0.0f, 1080.0f, 2340.0f}));
    const Rect dimming = On(m->_instructionBG.Get());
    EXPECT_LE(dimming.y, 0.0f);
    EXPECT_GE(dimming.y + dimming.height, 2340.0f) << "the dimming covers the notch too";
}

TEST_F(SafeAreaLayoutTest, TheResultScreensKeepTheirBlocksAndTheCoinCornerInTheSafeArea) {
    SavePlayer(3, 0.0f);
    Open();
    PlaySceneController* session = PlaySceneController::Instance();
    session->WinLevel(session->GetRewardData());
    h.Step(1);
    auto* win = GameObject::Find("/WinSceneController")->GetComponent<WinSceneController>();
    ASSERT_NE(win, nullptr);
    UiLayout::UpdateLayout();
    const Rect safe = Screen::safeArea();
    for (const GameObject* go : {win->_title.Get(), win->_rewardUI.Get(), win->_buttonsUI.Get()})
        ExpectInside(go, safe);
    // The coins fly to the counter, which hangs from the safe area's corner too.
    const Rect target = On(GameObject::Find("/WinSceneController/Canvas/SafeArea/CoinTarget"));
    const Rect counter = On(Find<MainMenuUIState>()->_coinUI.Get());
    EXPECT_NEAR(target.y + target.height * 0.5f, counter.y + counter.height * 0.5f, 1.0f);
}

}  // namespace

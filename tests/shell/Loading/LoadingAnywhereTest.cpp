/*
 * Checks how long the loading overlay stays up, that a new show overrides a waiting hide, that one
 * path keeps one overlay across a scene load, and that a hide with nothing to act on only warns.
 * The tests call LoadingAnywhere's static functions, advance time in fixed steps and compare the
 * cached overlay object with the Loading() flag, which can differ.
 */
#include "shell/Loading/LoadingAnywhere.h"

#include <gtest/gtest.h>

#include "game/session/OverlayArt.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/Loading/ILoadingScreen.h"
#include "shell/Loading/LoadingScreen.h"

using Kestrelway::Loading::ILoadingScreen;
using Kestrelway::Loading::LoadingAnywhere;

namespace {

constexpr float kFrame = 0.1f;

class LoadingAnywhereTest : public ::testing::Test {
protected:
    void SetUp() override { OverlayArt::RegisterOverlayTemplates(); }

    static GameObject* Overlay() {
        // Looks the screen up without making one, so the result is null until the first Show.
        ILoadingScreen* screen = LoadingAnywhere::Cached(LoadingAnywhere::DEFAULT_TEMPLATE_PATH);
        return screen != nullptr ? screen->GetGameObject() : nullptr;
    }

    EngineHarness h;
};

TEST_F(LoadingAnywhereTest, AHideSoonAfterTheShowWaitsOutTheMinimumTime) {
    LoadingAnywhere::SetMinimumLoadTime(1.5f);
    LoadingAnywhere::Show();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->activeInHierarchy());
    EXPECT_TRUE(LoadingAnywhere::Loading());
    h.Step(2, kFrame);

    LoadingAnywhere::Hide();
    EXPECT_FALSE(LoadingAnywhere::Loading());
    float stayed = 0.0f;
    // The 5 s limit makes an overlay that never hides fail the check below and not hang the test.
    while (Overlay()->activeInHierarchy() && stayed < 5.0f) {
        h.Step(1, kFrame);
        stayed += kFrame;
    }
    // Two steps of 0.1 s passed before the hide, so 1.5 - 0.2 = 1.3 s remain. Time is counted in
    // whole steps, hence a tolerance of one step plus rounding.
    EXPECT_NEAR(stayed, 1.3f, kFrame + 0.01f);
    EXPECT_FALSE(LoadingAnywhere::Loading());
}

TEST_F(LoadingAnywhereTest, ShowingAgainWhileAHideWaitsKeepsTheOverlayUp) {
    LoadingAnywhere::SetMinimumLoadTime(1.0f);
    LoadingAnywhere::Show();
    LoadingAnywhere::Hide();
    h.Step(5, kFrame);
    LoadingAnywhere::Show();
    // Twenty steps are 2 s, well past the 1 s minimum, so a hide still waiting would have taken
    // effect by now.
    h.Step(20, kFrame);
    EXPECT_TRUE(Overlay()->activeInHierarchy());
    EXPECT_TRUE(LoadingAnywhere::Loading());
}

TEST_F(LoadingAnywhereTest, OnePathMakesOneOverlayThatOutlivesTheScene) {
    SceneManager::RegisterScene("Blank", [](Scene) {});
    LoadingAnywhere::Show();
    GameObject* first = Overlay();
    LoadingAnywhere::Show();
    EXPECT_EQ(Overlay(), first);
    h.LoadScene("Blank");
    h.Step(2, kFrame);
    EXPECT_EQ(Overlay(), first);
    EXPECT_TRUE(first->activeInHierarchy());

    // The bar's progress is the screen's.
    ILoadingScreen* screen = LoadingAnywhere::Cached(LoadingAnywhere::DEFAULT_TEMPLATE_PATH);
    screen->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(screen->GetProgress(), 0.4f);
    EXPECT_FALSE(h.Logged("is not set"));
}

TEST_F(LoadingAnywhereTest, HidingWhatIsNotShownOnlyWarns) {
    LoadingAnywhere::Hide();
    EXPECT_TRUE(h.Logged("Hide failed. No loading screen is showing."));
    EXPECT_EQ(Overlay(), nullptr);

    // An unknown path warns, and still ends the loading.
    LoadingAnywhere::Show();
    LoadingAnywhere::Hide(std::string("Nowhere"));
    EXPECT_TRUE(
        h.Logged("cachedLoadingScreens does not contain key 'Nowhere'. Check if the "
                 "loading screen has been initialized."));
    EXPECT_FALSE(LoadingAnywhere::Loading());
    // The hide named another path, so the default overlay stays up although Loading() is already
    // false.
    EXPECT_TRUE(Overlay()->activeInHierarchy());
    for (const auto& line : h.log())
        EXPECT_NE(line.type, LogType::Error) << line.message;
}

}  // namespace

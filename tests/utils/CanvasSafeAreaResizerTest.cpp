// The safe-area canvas: panels fitted to the safe area, the one watcher of a boot and the event it
// raises, and the safe area a headless run is given.
#include <gtest/gtest.h>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "utils/CanvasSafeAreaResizer.h"

namespace {

using Kestrelway::Utils::CanvasSafeAreaResizer;

struct Fitted {
    CanvasSafeAreaResizer* resizer;
    RectTransform* panel;
};

// A canvas whose first child is a stretched panel, with a resizer that finds it.
Fitted MakeCanvas(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("SafeArea");
    panel->transform()->SetParent(go->transform(), false);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* resizer = go->AddComponent<CanvasSafeAreaResizer>();
    go->SetActive(true);
    return {resizer, rect};
}

void ExpectAnchors(const RectTransform* panel, Vector2 min, Vector2 max) {
    EXPECT_NEAR(panel->anchorMin().x, min.x, 1e-5f);
    EXPECT_NEAR(panel->anchorMin().y, min.y, 1e-5f);
    EXPECT_NEAR(panel->anchorMax().x, max.x, 1e-5f);
    EXPECT_NEAR(panel->anchorMax().y, max.y, 1e-5f);
}

TEST(CanvasSafeAreaResizer, APanelUnderANotchStopsWhereTheNotchBegins) {
    EngineHarness h;
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 2300.0f});
    const Fitted f = MakeCanvas("Canvas");
    ExpectAnchors(f.panel, {0.0f, 0.0f}, {1.0f, 2300.0f / 2400.0f});
    EXPECT_NEAR(f.panel->anchorMax().y, 0.9583f, 1e-4f);
    // The panel's own rectangle, in pixels, is the safe area.
    h.Step(1);
    const Rect r = f.panel->screenRect();
    EXPECT_NEAR(r.y + r.height, 2300.0f, 0.5f);
}

TEST(CanvasSafeAreaResizer, OneWatcherRefitsEveryPanelAndRaisesTheEventOncePerChange) {
    EngineHarness h;
    const Fitted first = MakeCanvas("First");
    const Fitted second = MakeCanvas("Second");
    int raised = 0;
    CanvasSafeAreaResizer::OnResolutionOrOrientationChanged().AddListener([&] { ++raised; });
    h.Step(3);
    EXPECT_EQ(raised, 0);

    // A bar appears at the bottom: both panels follow, and the resolution is the same.
    Screen::SetSafeArea({0.0f, 96.0f, 1080.0f, 1824.0f});
    h.Step(3);
    for (const Fitted& f : {first, second})
        ExpectAnchors(f.panel, {0.0f, 0.05f}, {1.0f, 1.0f});
    EXPECT_EQ(raised, 0);

    // A new resolution: once, however many frames and resizers see it.
    Screen::SetSize(1200, 1920);
    h.Step(5);
    EXPECT_EQ(raised, 1);
    for (const Fitted& f : {first, second})
        ExpectAnchors(f.panel, {0.0f, 0.0f}, {1.0f, 1.0f});

    // The first canvas goes: the second watches on, alone.
    Object::Destroy(first.resizer->gameObject());
    h.Step(1);
    Screen::SetSafeArea({60.0f, 0.0f, 1080.0f, 1920.0f});
    h.Step(2);
    ExpectAnchors(second.panel, {0.05f, 0.0f}, {0.95f, 1.0f});
    Screen::SetSize(1080, 1920);
    h.Step(2);
    EXPECT_EQ(raised, 2);
}

TEST(CanvasSafeAreaResizer, ADisabledHeadOfTheListLeavesTheWatchingToTheNext) {
    EngineHarness h;
    const Fitted first = MakeCanvas("First");
    const Fitted second = MakeCanvas("Second");
    first.resizer->SetEnabled(false);
    Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 960.0f});
    h.Step(1);
    ExpectAnchors(second.panel, {0.0f, 0.0f}, {1.0f, 0.5f});
    // Still registered, so still fitted.
    ExpectAnchors(first.panel, {0.0f, 0.0f}, {1.0f, 0.5f});
}

TEST(CanvasSafeAreaResizer, WithoutACanvasItSaysSoAndStandsAside) {
    EngineHarness h;
    GameObject* go = GameObject::Create("Bare");
    auto* resizer = go->AddComponent<CanvasSafeAreaResizer>();
    EXPECT_TRUE(h.Logged("CanvasSafeAreaResizer on \"Bare\": field 'canvas' is not set"));
    EXPECT_FALSE(resizer->enabled());
    const Fitted f = MakeCanvas("Canvas");
    Screen::SetSafeArea({0.0f, 0.0f, 1080.0f, 960.0f});
    h.Step(1);
    ExpectAnchors(f.panel, {0.0f, 0.0f}, {1.0f, 0.5f});
}

TEST(CanvasSafeAreaResizer, AHeadlessRunWithInsetsKeepsTheSafeAreaInsideThemAtAnySize) {
    EngineHarness h;
    h.backend().safeAreaInsets = ScreenInsets{10, 120, 20, 60};
    h.Step(1);
    EXPECT_EQ(Screen::safeArea(), (Rect{10.0f, 60.0f, 1050.0f, 1740.0f}));
    Screen::SetSize(1080, 2340);
    h.Step(1);
    EXPECT_EQ(Screen::safeArea(), (Rect{10.0f, 60.0f, 1050.0f, 2160.0f}));
}

TEST(CanvasSafeAreaResizer, InsetsThatMeetLeaveALineOfAPixelNeverLess) {
    struct Case {
        ScreenInsets insets;
        Rect area;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0.0f, 0.0f, 100.0f, 200.0f}},
        {{10, 20, 30, 40}, {10.0f, 40.0f, 60.0f, 140.0f}},
        {{50, 0, 50, 0}, {50.0f, 0.0f, 1.0f, 200.0f}},
        {{80, 300, 80, 0}, {80.0f, 0.0f, 1.0f, 1.0f}},
        {{500, 0, 0, 500}, {99.0f, 199.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screen::InsetArea(100, 200, c.insets), c.area)
            << c.insets.left << "," << c.insets.top << "," << c.insets.right << ","
            << c.insets.bottom;
    }
}

}  // namespace

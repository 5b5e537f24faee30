// The debug mode: which flags hold in which build, its listeners, the one manager of a boot, and
// the components that switch objects and the mode itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "utils/DebugManager.h"
#include "utils/DebugModeToggle.h"
#include "utils/DebugSwitchActive.h"
#include "utils/PlatformCheckSwitchActive.h"

namespace {

using namespace Kestrelway::Utils;

// An object with component C, made inactive so that C wakes once `set` has wired it.
template <class C, class Set>
C* Wake(Set set, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create("Probe");
    go->SetActive(false);
    if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
    C* component = go->AddComponent<C>();
    set(*component);
    go->SetActive(true);
    // The component may already be marked for destruction here, as the second DebugManager is in a
    // test below.
    return component;
}

// There is no engine until Boot is called, so a test calls it before touching anything else.
// Calling it again gives a new engine, with the debug mode off.
class DebugModeTest : public testing::Test {
protected:
    void Boot(bool development) {
        Engine::Options options;
        options.developmentBuild = development;
        // Assignment alone would not do: make_unique builds the new harness before the old one is
        // destroyed.
        h.reset();  // its shutdown would end the next boot
        h = std::make_unique<EngineHarness>(options);
    }
    std::unique_ptr<EngineHarness> h;
};

TEST_F(DebugModeTest, EachFlagHoldsInItsBuildsAndWithTheDebugMode) {
    using F = DebugModeFlag;
    // What the flag should answer in the four states: the build, release or development, and for
    // each the debug mode off, then on.
    struct Case {
        F flag;
        bool release, releaseDebug, development, developmentDebug;
    };
    // Release and DevBuild look at the build alone and DebugMode at the mode alone;
    // DebugMode_DevBuild wants both.
    const Case cases[] = {
        {F::NotSet, false, false, false, false},
        {F::Release, true, true, false, false},
        {F::DevBuild, false, false, true, true},
        {F::Always, true, true, true, true},
        {F::DebugMode, false, true, false, true},
        {F::DebugMode_DevBuild, false, false, false, true},
    };
    for (const bool development : {false, true}) {
        Boot(development);
        for (const bool debug : {false, true}) {
            DebugManager::SetDebugModeActive(debug);
            // IsDebugMode is stricter than the DebugMode flag: in a release build with the mode on
            // it answers false, while the flag holds.
            EXPECT_EQ(DebugManager::IsDebugMode(), development && debug);
            for (const Case& c : cases) {
                // In a development build with the mode on, for example, DevBuild takes the
                // developmentDebug column, true, and Release the same column, false.
                const bool expected = development ? (debug ? c.developmentDebug : c.development)
                                                  : (debug ? c.releaseDebug : c.release);
                EXPECT_EQ(DebugManager::CheckDebugFlag(c.flag), expected)
                    << static_cast<int>(c.flag) << (development ? " development" : " release")
                    << (debug ? " debug mode" : "");
            }
        }
    }
}

TEST_F(DebugModeTest, SettingTheModeTellsEveryListenerEvenWhenItStaysTheSame) {
    Boot(false);
    int heard = 0;
    // Starts as true, so that the false found later must have come from a call.
    bool last = true;
    // No manager was made by this test; Shared provides one.
    DebugManager::Shared()->onDebugModeChange.AddListener([&](bool on) {
        ++heard;
        last = on;
    });
    DebugManager::SetDebugModeActive(false);
    DebugManager::SetDebugModeActive(false);
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(last);
    DebugManager::SetDebugModeActive(true);
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(DebugManager::DebugModeActive());

    // A restart drops both the mode and the listener: the mode reads false, and setting it again
    // leaves heard at 3.
    h->Restart();
    EXPECT_FALSE(DebugManager::DebugModeActive()) << "a new boot starts with it off";
    DebugManager::SetDebugModeActive(true);
    EXPECT_EQ(heard, 3) << "listeners belong to their boot";
}

TEST_F(DebugModeTest, TheFirstManagerOfABootStaysAndALaterOneGoes) {
    Boot(false);
    GameObject* holder = GameObject::Create("Holder");
    // Both managers start under a parent, so that the test can see the first one move out from
    // under it.
    DebugManager* first = Wake<DebugManager>([](DebugManager&) {}, holder);
    DebugManager* second = Wake<DebugManager>([](DebugManager&) {}, holder);
    // The second is marked while it wakes, before any frame has run; the Step below carries the
    // destruction out.
    EXPECT_TRUE(second->destroyPending());
    h->Step(1);
    EXPECT_EQ(DebugManager::instance(), first);
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_EQ(first->gameObject()->scene().name(), "DontDestroyOnLoad");
    // Of the holder's two children one has moved to the root of the lasting scene and the other is
    // destroyed.
    EXPECT_EQ(holder->transform()->childCount(), 0);
    EXPECT_EQ(SceneManager::GetSceneByName("DontDestroyOnLoad").rootCount(), 1);

    DebugManager::Shared()->CurrentStageName = "Meadow";
    DebugManager::Shared()->currentSeed = 42;
    // The stage name and the seed, joined by a dash.
    EXPECT_EQ(DebugManager::LogCurrentGameDetail(), "Meadow-42");

    // Compared with a count taken beforehand, since others may listen to the log too. Adding twice
    // leaves one listener, so one removal is enough.
    const size_t before = Application::logMessageReceived.listenerCount();
    first->AddLogMessageListener();
    first->AddLogMessageListener();
    EXPECT_EQ(Application::logMessageReceived.listenerCount(), before + 1);
    first->RemoveMessageListener();
    EXPECT_EQ(Application::logMessageReceived.listenerCount(), before);
}

TEST_F(DebugModeTest, ASwitchShowsItsObjectWhereItsModeSays) {
    using M = DebugSwitchActive::Modes;
    // Visibility is checked twice, right after waking with the mode off and again once the mode is
    // turned on.
    struct Case {
        const char* name;
        M mode;
        bool development;
        bool listen;
        bool shownAtWake;
        bool shownAfterModeOn;
    };
    // In a release build the object stays hidden even with the mode on. Without listening it keeps
    // the state it woke with, so the third row stays hidden where the second appears. A value
    // outside the enum hides the object and logs an error.
    const Case cases[] = {
        {"debug mode only, release", M::ShowOnlyInDebugMode, false, true, false, false},
        {"debug mode only, development", M::ShowOnlyInDebugMode, true, true, false, true},
        {"debug mode only, not listening", M::ShowOnlyInDebugMode, true, false, false, false},
        {"debug build, development", M::ShowInDebugBuild, true, false, true, true},
        {"debug build, release", M::ShowInDebugBuild, false, true, false, false},
        {"no such mode", static_cast<M>(1), true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh boot for each case, so the mode set by the case before does not carry over.
        Boot(c.development);
        DebugSwitchActive* s = Wake<DebugSwitchActive>([&](DebugSwitchActive& d) {
            d.mode = c.mode;
            d.listenToDebugModeChange = c.listen;
        });
        EXPECT_EQ(s->gameObject()->activeSelf(), c.shownAtWake);
        // Heard while hidden too.
        DebugManager::SetDebugModeActive(true);
        // In the second row the object is inactive when the mode changes, so its listener has to
        // outlast being hidden or it could not come back.
        EXPECT_EQ(s->gameObject()->activeSelf(), c.shownAfterModeOn);
        // The object's name comes from Wake, and the line must be absent in the cases with a valid
        // mode.
        EXPECT_EQ(h->Logged("Field [mode] of Probe has invalid value [1]"),
                  c.mode == static_cast<M>(1));
    }

    // Destroyed, it stops listening.
    Boot(true);
    DebugSwitchActive* s =
        Wake<DebugSwitchActive>([](DebugSwitchActive& d) { d.listenToDebugModeChange = true; });
    // Counted with the switch already listening, so its destruction must take off exactly one. The
    // listener goes with the Step, when the destruction is carried out.
    const size_t listening = DebugManager::Shared()->onDebugModeChange.listenerCount();
    Object::Destroy(s->gameObject());
    h->Step(1);
    EXPECT_EQ(DebugManager::Shared()->onDebugModeChange.listenerCount(), listening - 1);
}

TEST_F(DebugModeTest, AToggleOrAButtonOnTheObjectSwitchesTheMode) {
    Boot(true);
    DebugManager::SetDebugModeActive(true);
    int changes = 0;
    GameObject* go = GameObject::Create("Switch");
    go->SetActive(false);
    auto* toggle = go->AddComponent<Toggle>();
    // Off while the mode is on, so the two disagree until the component brings the toggle into
    // line. The counter is added before that happens, to catch a change event if one were raised.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    go->AddComponent<DebugModeToggle>()->uiType = DebugModeToggle::InteractType::Toggle;
    go->SetActive(true);
    h->Step(1);
    EXPECT_TRUE(toggle->isOn()) << "shows the mode";
    EXPECT_EQ(changes, 0) << "without raising its change";
    // A toggle passes its own value on to the mode, while the button below flips whatever the mode
    // is.
    toggle->SetIsOn(false);
    EXPECT_FALSE(DebugManager::DebugModeActive());

    auto* button = Wake<Button>([](Button&) {});
    button->gameObject()->AddComponent<DebugModeToggle>();  // a button by default
    h->Step(1);
    button->Click();
    EXPECT_TRUE(DebugManager::DebugModeActive());
    button->Click();
    EXPECT_FALSE(DebugManager::DebugModeActive());

    // The type is set after the component joins an active object, so the wiring has to wait for
    // the Step; wired as a button on being added, this click would turn the mode on.
    auto* manual = Wake<Button>([](Button&) {});
    manual->gameObject()->AddComponent<DebugModeToggle>()->uiType =
        DebugModeToggle::InteractType::Manual;
    h->Step(1);
    manual->Click();
    EXPECT_FALSE(DebugManager::DebugModeActive()) << "nothing wired";

    // Cleared so that the message found below can come from this last object alone.
    h->ClearLog();
    Wake<DebugModeToggle>(
        [](DebugModeToggle& t) { t.uiType = DebugModeToggle::InteractType::Toggle; });
    h->Step(1);
    EXPECT_TRUE(h->Logged("DebugModeToggle on \"Probe\": no Toggle on the object"));
}

TEST_F(DebugModeTest, APlatformSwitchHidesItsObjectOnTheListedPlatforms) {
    Boot(false);
    // The platform the test runs on is put in the list, so the match holds on any machine. It
    // stands second, which shows that the whole list is searched and not just its first entry.
    auto* listed = Wake<PlatformCheckSwitchActive>([](PlatformCheckSwitchActive& p) {
        p.deactivePlatforms = {RuntimePlatform::Android, Application::platform()};
    });
    // This object stays visible as long as the tests do not themselves run on an iPhone.
    auto* other = Wake<PlatformCheckSwitchActive>([](PlatformCheckSwitchActive& p) {
        p.deactivePlatforms = {RuntimePlatform::IPhonePlayer};
    });
    h->Step(1);
    EXPECT_FALSE(listed->active);
    EXPECT_FALSE(listed->gameObject()->activeSelf());
    EXPECT_TRUE(other->active);
    EXPECT_TRUE(other->gameObject()->activeSelf());
}

}  // namespace

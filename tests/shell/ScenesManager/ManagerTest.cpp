/*
 * Runs the scene stack in a headless engine and checks the order of scene callbacks, the canvas
 * sort orders, the shield's states and the fade times. Builders registered by name create small
 * scenes whose controllers write their calls into a journal shared through a global pointer. A
 * test starts a load or close, steps frames by hand, then takes the journal and compares it with
 * the expected calls. Loads are requested in one call and carried out in a later frame, so where
 * the steps and the takes stand is part of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/ManagerObject.h"
#include "shell/ScenesManager/SceneAnimation.h"
#include "shell/SimpleAnimation/SimpleAnimObject.h"
#include "shell/SimpleAnimation/SimpleAnimScale.h"

using namespace Kestrelway::ScenesManager;

namespace {

// Points at the running test's journal. Controllers are created by the engine inside scene
// builders, so they reach the journal through this global and not through the fixture.
std::vector<std::string>* g_journal = nullptr;

// Writes its callbacks to the journal as "scene.call", so one list shows the order of calls across
// several scenes.
class TestController : public Controller {
public:
    std::string name;
    bool overridesBack = false;
    std::string SceneName() const override { return name; }
    void OnActive(const std::any& data) override {
        std::string payload = "null";
        // The pointer form of any_cast gives null instead of throwing when the value is empty or
        // holds another type. A scene added without a payload is therefore noted as
        // OnActive(null), and one added with 7 as OnActive(7).
        if (const int* n = std::any_cast<int>(&data)) payload = std::to_string(*n);
        Note("OnActive(" + payload + ")");
    }
    void OnShown() override { Note("OnShown"); }
    void OnHidden() override { Note("OnHidden"); }
    void OnReFocus() override { Note("OnReFocus"); }
    void OnKeyBack() override {
        Note("OnKeyBack");
        // The base handler does the closing, or logs that a main scene can't be closed. With
        // overridesBack set, the key is noted and goes no further.
        if (!overridesBack) Controller::OnKeyBack();
    }

private:
    void Note(const std::string& what) {
        // Calls that arrive after TearDown has cleared the pointer are dropped.
        if (g_journal != nullptr) g_journal->push_back(name + "." + what);
    }
};

// A scene whose root carries its controller and one canvas below it.
void RegisterTestScene(const std::string& name, int canvasOrder = 0, bool overridesBack = false) {
    // The builder runs at each load, long after this function has returned, so it captures its
    // settings by value. The names it gives, such as MainRoot and MainCanvas, are the ones
    // ControllerOf and CanvasOf look up.
    SceneManager::RegisterScene(name, [name, canvasOrder, overridesBack](Scene) {
        GameObject* root = GameObject::Create(name + "Root");
        auto* controller = root->AddComponent<TestController>();
        controller->name = name;
        controller->overridesBack = overridesBack;
        GameObject* canvasObject = GameObject::Create(name + "Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>()->SetSortingOrder(canvasOrder);
        canvasObject->transform()->SetParent(root->transform(), false);
        // Gives the canvas a child from the start, so that finding the backdrop at index 0 proves
        // it was put in front of existing content.
        GameObject* content = GameObject::Create("Content");
        content->AddComponent<RectTransform>();
        content->transform()->SetParent(canvasObject->transform(), false);
    });
}

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before a scene loads, or its first calls would be missing from the journal.
        // Registering the builders below creates no objects yet.
        g_journal = &journal;
        for (const char* name : {"Main", "GamePlayScene", "Loading"})
            RegisterTestScene(name);
        for (const char* name : {"Setting", "Notice", "WinScene"})
            RegisterTestScene(name);
    }
    void TearDown() override { g_journal = nullptr; }

    // Hands over the entries and leaves the journal empty, so each comparison covers just the
    // calls made since the previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // Searches by path each time and keeps no pointer, so a null result also serves as the sign
    // that the scene has been unloaded.
    TestController* ControllerOf(const std::string& scene) {
        GameObject* root = GameObject::Find("/" + scene + "Root");
        return root != nullptr ? root->GetComponent<TestController>() : nullptr;
    }
    Canvas* CanvasOf(const std::string& scene) {
        GameObject* c = GameObject::Find("/" + scene + "Root/" + scene + "Canvas");
        return c != nullptr ? c->GetComponent<Canvas>() : nullptr;
    }
    ManagerObject* Companion() { return Manager::Companion(); }
    // Opens "Main" as the engine does at launch and lets its fade-in finish.
    void Launch() {
        // The fade-in reports OnShown when it ends, so the wait comes before Take. Tests that call
        // Launch begin with an empty journal and the shield off.
        h.LoadScene("Main");
        WaitIdle();
        Take();
    }
    void WaitIdle() {
        // Tests the companion for null first, because it does not exist until the manager is set
        // up. A failed ASSERT leaves just this helper: the test is marked as failed, but its next
        // lines still run.
        ASSERT_TRUE(h.RunUntil(
            [&] {
                return Companion() && Companion()->GetState() == ManagerObject::State::SHIELD_OFF;
            },
            300));
    }
    void PressBack() {
        // Press and release each get a frame of their own, so one frame sees the key go down and
        // the next call counts as a new press. A popup closed by the press also has the second
        // frame in which to unload.
        Input::InjectKeyDown(KeyCode::Escape);
        h.Step(1);
        Input::InjectKeyUp(KeyCode::Escape);
        h.Step(1);
    }

    // Declared before the harness and so destroyed after it: the journal outlives the engine and
    // its controllers.
    std::vector<std::string> journal;
    EngineHarness h;
};

TEST_F(ManagerTest, FirstSceneOpenedByTheEngineBecomesTheMainScene) {
    h.LoadScene("Main");
    // Read before any frame is stepped: OnActive comes with the load itself, while OnShown has to
    // wait for the fade-in to end, as the second Take shows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Main.OnActive(null)"}));
    TestController* main = ControllerOf("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Manager::MainController(), main);
    EXPECT_EQ(Manager::TopController(), main);
    ASSERT_TRUE(main->sceneData);
    EXPECT_EQ(main->sceneData->loadSceneMode, LoadSceneMode::Single);
    EXPECT_EQ(main->sceneData->canvasSortOrder, 0);
    EXPECT_TRUE(main->sceneData->scene.IsValid());
    EXPECT_EQ(CanvasOf("Main")->transform()->Find("Shield"), nullptr)
        << "main scenes get no backdrop";
    EXPECT_EQ(Companion()->GetState(), ManagerObject::State::SHIELD_FADE_IN);
    EXPECT_TRUE(Companion()->ShieldActive());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(CanvasOf("Main")->worldCamera(), Companion()->UICamera());
    WaitIdle();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Main.OnShown"}));
    EXPECT_FALSE(Companion()->ShieldActive());
    ASSERT_NE(GameObject::Find("PersistentEventSystem(Clone)"), nullptr);
}

TEST_F(ManagerTest, AddedScenesStackWithSortOrdersAndRefocusTheOneBelow) {
    Launch();
    Manager::Add("Setting", 7);
    // The shield goes up inside Add, before the scene is loaded, so input is already blocked in
    // the frames between the request and the popup.
    EXPECT_EQ(Companion()->GetState(), ManagerObject::State::SHIELD_ON);
    h.Step(1);
    // Without a sceneAnimation there is nothing to wait for, so OnActive and OnShown fall in the
    // same frame and the shield is down again after it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Setting.OnActive(7)", "Setting.OnShown"}));
    EXPECT_EQ(CanvasOf("Setting")->sortingOrder(), 10);
    EXPECT_FALSE(Companion()->ShieldActive());

    // The dim backdrop: first child of the canvas, stretched two units past each edge.
    Transform* backdrop = CanvasOf("Setting")->transform()->GetChild(0);
    // An ASSERT and not an EXPECT, because the lines below read an Image from this child, and the
    // Content object has none.
    ASSERT_EQ(backdrop->gameObject()->name(), "Shield");
    auto* rect = backdrop->gameObject()->GetComponent<RectTransform>();
    // Anchors at 0 and 1 tie the rectangle to the canvas corners and the offsets push it outwards:
    // over a canvas of 100 by 100 it measures 104 by 104.
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->offsetMin(), Vector2(-2, -2));
    EXPECT_EQ(rect->offsetMax(), Vector2(2, 2));
    const Color shade = backdrop->gameObject()->GetComponent<Image>()->color();
    EXPECT_EQ(shade, Color(0, 0, 0, 0.45f));

    Manager::Add("Notice");
    h.Step(1);
    // Each popup is placed 10 above the scene below it: Main has 0, Setting 10 and Notice 20.
    EXPECT_EQ(CanvasOf("Notice")->sortingOrder(), 20);
    EXPECT_EQ(Manager::TopController(), ControllerOf("Notice"));
    Take();

    Manager::Close(ControllerOf("Notice"));
    // Taken before the next step: with no animation, Close hides the popup and refocuses the scene
    // below within the call. The objects themselves go in the frame that follows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Notice.OnHidden", "Setting.OnReFocus"}));
    h.Step(1);
    EXPECT_EQ(ControllerOf("Notice"), nullptr) << "unloaded";
    EXPECT_EQ(Manager::TopController(), ControllerOf("Setting"));
    EXPECT_EQ(Manager::GetTopSceneSortOrder(), 10);
}

TEST_F(ManagerTest, CanvasesWithTheirOwnOrderOrCameraKeepThem) {
    // Takes the place of the plain Notice builder from SetUp, so the same scene name now yields
    // three differently set canvases.
    SceneManager::RegisterScene("Notice", [](Scene) {
        GameObject* root = GameObject::Create("NoticeRoot");
        auto* controller = root->AddComponent<TestController>();
        controller->name = "Notice";
        auto addCanvas = [&](const char* name, int order, bool withCamera) {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<RectTransform>();
            auto* canvas = go->AddComponent<Canvas>();
            canvas->SetSortingOrder(order);
            if (withCamera) canvas->SetWorldCamera(go->AddComponent<Camera>());
            go->transform()->SetParent(root->transform(), false);
        };
        addCanvas("Plain", 0, false);
        addCanvas("Ordered", 55, false);
        addCanvas("OwnCamera", 0, true);
    });
    Launch();
    Manager::Add("Notice");
    h.Step(1);
    auto order = [](const char* path) {
        return GameObject::Find(path)->GetComponent<Canvas>()->sortingOrder();
    };
    // The stack gives its order just to the canvas that has order 0 and no camera of its own. The
    // second keeps its 55, and the third keeps 0 because its camera marks it as set up by the
    // scene.
    EXPECT_EQ(order("/NoticeRoot/Plain"), 10);
    EXPECT_EQ(order("/NoticeRoot/Ordered"), 55);
    EXPECT_EQ(order("/NoticeRoot/OwnCamera"), 0);
}

// A popup that scales in and out: the stack hears it shown and hidden when the tweens end.
TEST_F(ManagerTest, AnAnimatedSceneReportsShownAndHiddenAtTheEndsOfItsTweens) {
    SceneManager::RegisterScene("Notice", [](Scene) {
        GameObject* root = GameObject::Create("NoticeRoot");
        auto* controller = root->AddComponent<TestController>();
        controller->name = "Notice";
        GameObject* canvas = GameObject::Create("NoticeCanvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->transform()->SetParent(root->transform(), false);
        GameObject* panel = GameObject::Create("Panel");
        panel->AddComponent<RectTransform>();
        panel->transform()->SetParent(canvas->transform(), false);
        auto* scale = panel->AddComponent<Kestrelway::SimpleAnimation::SimpleAnimScale>();
        // Keeps the panel from playing by itself when it wakes, so that its show and hide start
        // when the scene stack asks for them.
        scale->triggerAnim = Kestrelway::SimpleAnimation::TimeTriggerAnim::NotSet;
        scale->timeDuration = 0.3f;
        auto* animation = canvas->AddComponent<SceneAnimation>();
        animation->animObject =
            panel->AddComponent<Kestrelway::SimpleAnimation::SimpleAnimObject>();
        // This link makes the stack wait for the tween before it reports shown or hidden. The
        // scenes without it report at once.
        controller->sceneAnimation = animation;
    });
    Launch();
    Manager::Add("Notice");
    h.Step(1, 0.01f);  // loads it at the frame's end: it scales from the next frame on
    EXPECT_EQ(Take(), (std::vector<std::string>{"Notice.OnActive(null)"}));
    Transform* panel = GameObject::Find("/NoticeRoot/NoticeCanvas/Panel")->transform();
    EXPECT_EQ(panel->localScale(), Vector3(0.0f));
    h.Step(1, 0.01f);
    EXPECT_GT(panel->localScale().x, 0.0f);
    // 29 frames of the tween have now run, 0.29 s of its 0.3 s, so OnShown must still be missing.
    // The next frame reaches 0.30 s and brings it.
    h.Step(28, 0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Companion()->ShieldActive()) << "no input while it scales in";
    h.Step(1, 0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Notice.OnShown"}));
    EXPECT_EQ(panel->localScale(), Vector3(1.0f));
    EXPECT_FALSE(Companion()->ShieldActive());

    Manager::Close(ControllerOf("Notice"));
    // The hide takes the same 30 frames. Until the last one the scene has to stay loaded, since
    // its own objects are what is being animated.
    h.Step(29, 0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_NE(ControllerOf("Notice"), nullptr);
    h.Step(1, 0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Notice.OnHidden", "Main.OnReFocus"}));
    h.Step(1, 0.01f);
    EXPECT_EQ(ControllerOf("Notice"), nullptr) << "unloaded";
}

TEST_F(ManagerTest, AddingTheSameSceneTwiceWarnsAndTheSecondPayloadWins) {
    Launch();
    Manager::Add("Setting", 1);
    // Both requests are made before a frame runs, so the first scene has not yet picked up its
    // payload when the second one replaces it under the same name. Two copies load and both
    // receive 2.
    Manager::Add("Setting", 2);
    EXPECT_TRUE(h.Logged(
        "A scene data for scene 'Setting' already exist. This might lead to errors. Did you load 1 "
        "scene multiple times?"));
    h.Step(1);
    const std::vector<std::string> calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Setting.OnActive(2)"), 2);
}

TEST_F(ManagerTest, BackKey) {
    Launch();
    // On a main scene that does not handle it: only the log line.
    PressBack();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Main.OnKeyBack"}));
    EXPECT_TRUE(h.Logged("Only added scene can be closed."));

    // On a popup: closes it.
    Manager::Add("Setting");
    // The popup needs this frame to load and to lower the shield. Before that, a key press would
    // not reach it.
    h.Step(1);
    Take();
    PressBack();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Setting.OnKeyBack", "Setting.OnHidden",
                                                "Main.OnReFocus"}));

    // During a fade: ignored.
    Manager::Load("GamePlayScene");
    h.Step(1);
    ASSERT_EQ(Companion()->GetState(), ManagerObject::State::SHIELD_FADE_OUT);
    PressBack();
    // PressBack runs two frames, and the fade-out has to outlast them: once the new scene came in,
    // Main.OnHidden would be in the journal as well.
    EXPECT_TRUE(Take().empty());
}

TEST_F(ManagerTest, LoadOverOpenPopupsClearsTheStackAndHidesOnlyTheMainScene) {
    Launch();
    Manager::Add("Setting");
    h.Step(1);
    Manager::Add("Notice");
    h.Step(1);
    Take();
    Manager::Load("GamePlayScene", 41);
    // The state changes inside Load. If it still read SHIELD_OFF here, WaitIdle would return at
    // once, before the new scene had loaded.
    EXPECT_EQ(Companion()->GetState(), ManagerObject::State::SHIELD_FADE_OUT);
    WaitIdle();
    // The exact list also proves an absence: Setting and Notice are unloaded with no OnHidden, and
    // Main gets no OnReFocus although the popups above it are gone.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Main.OnHidden", "GamePlayScene.OnActive(41)",
                                                "GamePlayScene.OnShown"}));
    EXPECT_EQ(ControllerOf("Setting"), nullptr);
    EXPECT_EQ(ControllerOf("Notice"), nullptr);
    EXPECT_EQ(Manager::TopController(), ControllerOf("GamePlayScene"));
    EXPECT_EQ(Manager::MainController(), ControllerOf("GamePlayScene"));
    EXPECT_EQ(Manager::GetTopSceneSortOrder(), 0);
}

TEST_F(ManagerTest, FadesRunOnRealTimeAndTakeTheirDurationEachWay) {
    Launch();
    // Scaled time now stands still, so a fade driven by it would never end and both waits below
    // would run out.
    Time::SetTimeScale(0.0f);
    Manager::Load("GamePlayScene");
    const double start = Time::realtimeSinceStartupAsDouble();
    ASSERT_TRUE(h.RunUntil([&] { return ControllerOf("GamePlayScene") != nullptr; }, 100, 0.01f));
    const double loadedAfter = Time::realtimeSinceStartupAsDouble() - start;
    // The tolerance accepts a load between 0.125 s and 0.175 s after the request, which leaves
    // room for the frames around the fade.
    EXPECT_NEAR(loadedAfter, 0.15, 0.025) << "fade-out, then the load";
    WaitIdle();
}

TEST_F(ManagerTest, LoadAsyncWaitsForProgressThenTheMinimumTimeThenFades) {
    Launch();
    SceneManager::SetAsyncPrepareFrames(3);
    // The minimum is in milliseconds: 0 lets the preparation alone decide when the fade begins,
    // while 500 is far longer than the preparation and so sets the time itself.
    for (int minimum : {0, 500}) {
        SCOPED_TRACE(minimum);
        std::vector<float> progress;
        bool loadedCallback = false;
        const double start = Time::realtimeSinceStartupAsDouble();
        double fadeStartedAfter = -1;
        // Each pass loads a different scene, since GamePlayScene is already the main scene when
        // the second pass begins.
        Manager::LoadAsync(
            minimum == 0 ? "GamePlayScene" : "Loading", {}, [&] { loadedCallback = true; },
            [&](float p) { progress.push_back(p); }, minimum);
        ASSERT_TRUE(h.RunUntil(
            [&] {
                // Keeps the time of the first frame in which the fade-out is seen. The -1 means
                // not seen yet, and the wait ends as soon as a time is stored.
                if (fadeStartedAfter < 0 &&
                    Companion()->GetState() == ManagerObject::State::SHIELD_FADE_OUT) {
                    fadeStartedAfter = Time::realtimeSinceStartupAsDouble() - start;
                }
                return fadeStartedAfter >= 0;
            },
            600, 0.01f));
        // The wait stopped at the start of the fade-out, so the callback has come before the old
        // scene is covered.
        EXPECT_TRUE(loadedCallback);
        ASSERT_FALSE(progress.empty());
        for (float p : progress)
            EXPECT_LT(p, 0.9f);
        // Preparing takes three frames (30 ms here, polled every 20 ms); then the minimum time.
        EXPECT_GE(fadeStartedAfter, minimum / 1000.0);
        // With a minimum of 0 the fade must start within 0.1 s, and with 500 between 0.5 s and 0.6
        // s. The preparation therefore runs inside the minimum time and is not added to it.
        EXPECT_LT(fadeStartedAfter, minimum / 1000.0 + 0.1);
        WaitIdle();
        Take();
    }
}

TEST_F(ManagerTest, ClosingTheMainSceneOnlyLogs) {
    Launch();
    Manager::Close(ControllerOf("Main"));
    EXPECT_TRUE(h.Logged("Only added scene can be closed."));
    EXPECT_EQ(Manager::TopController(), ControllerOf("Main"));
    // The refusal comes before any callback: Main is not told that it was hidden and stays on top.
    EXPECT_TRUE(Take().empty());
}

TEST_F(ManagerTest, TheStackLivesForOneBoot) {
    Launch();
    Manager::Add("Setting");
    h.Step(1);
    // Changes a setting as well as the stack, so the restart has to reset both.
    Manager::SetSceneFadeDuration(0.5f);
    ASSERT_EQ(Manager::Controllers().size(), 2u);

    h.Restart();
    EXPECT_EQ(Companion(), nullptr) << "set up again on first use";
    EXPECT_EQ(Manager::MainController(), nullptr);
    EXPECT_TRUE(Manager::Controllers().empty());
    EXPECT_EQ(Manager::SceneFadeDuration(), Manager::kDefaultSceneFadeDuration);

    // The builders from SetUp still serve after the restart. A size of 1 afterwards shows that
    // neither the old Main nor Setting was carried over.
    h.LoadScene("Main");
    ASSERT_NE(Companion(), nullptr);
    EXPECT_EQ(Manager::MainController(), ControllerOf("Main"));
    EXPECT_EQ(Manager::Controllers().size(), 1u);
}

}  // namespace

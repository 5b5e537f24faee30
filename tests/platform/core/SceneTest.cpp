/*
 * Drives scene loading and unloading through the engine harness and checks what happens in which
 * order. The fixture registers three small scenes whose builders attach a Recorder, and subscribes
 * to the loaded and unloaded events. Recorders and events write to one shared journal, so object
 * callbacks and scene notifications can be compared as a single sequence. Requests made directly
 * on SceneManager take effect when the harness steps a frame, while the harness's own LoadScene
 * returns with the scene in place.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/platform/TestComponents.h"

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "Popup"}) {
            // The builder runs later, on each load of the scene. It captures the name pointer by
            // value, which stays valid because it points at a string literal.
            SceneManager::RegisterScene(name, [this, name](Scene) {
                GameObject* root = GameObject::Create(std::string(name) + "Root");
                root->AddComponent<Recorder>(&journal, name, false);
                // The second root has no Recorder, so it adds nothing to the journal but shows
                // that roots keep their creation order.
                GameObject::Create(std::string(name) + "Second");
            });
        }
        SceneManager::sceneLoaded +=
            Callback<Scene, LoadSceneMode>([this](Scene s, LoadSceneMode mode) {
                journal.push_back("loaded " + s.name() +
                                  (mode == LoadSceneMode::Single ? " single" : " additive"));
            });
        SceneManager::sceneUnloaded +=
            Callback<Scene>([this](Scene s) { journal.push_back("unloaded " + s.name()); });
    }

    // Hands over the journal and leaves it empty, so the next check sees just what happened since
    // this call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // before the harness: it outlives the shutdown
    EngineHarness h;
};

using Calls = std::vector<std::string>;

TEST_F(SceneTest, LoadBuildsAtTheEndOfTheFrameWakesObjectsThenNotifies) {
    SceneManager::LoadScene("A");
    EXPECT_FALSE(SceneManager::GetSceneByName("A").IsValid()) << "not before the frame ends";
    h.Step(1);
    EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable", "loaded A single"}));
    Scene a = SceneManager::GetActiveScene();
    EXPECT_EQ(a.name(), "A");
    EXPECT_TRUE(a.isLoaded());
    std::vector<GameObject*> roots = a.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "ARoot");
    EXPECT_EQ(roots[1]->name(), "ASecond");
    EXPECT_EQ(roots[0]->scene(), a);
}

TEST_F(SceneTest, SingleLoadReplacesEverythingButTheSurvivors) {
    h.LoadScene("A");
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>(&journal, "keeper", false);
    Object::DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);
    h.LoadScene("Popup", LoadSceneMode::Additive);
    // A and Popup are counted; the place where the keeper now lives is not.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // Drops the entries made while setting up, so that the next Take holds the replacement alone.
    Take();

    h.LoadScene("B");
    Calls calls = Take();
    // The old scenes go first, in the order they were loaded, each finishing with its notification
    // before the next starts. B wakes after both are gone. No keeper entry appears, so it was
    // neither disabled nor destroyed.
    EXPECT_EQ(calls, (Calls{"A.OnDisable", "A.OnDestroy", "unloaded A", "Popup.OnDisable",
                            "Popup.OnDestroy", "unloaded Popup", "B.Awake", "B.OnEnable",
                            "loaded B single"}));
    EXPECT_TRUE(keeperRef != nullptr);
    EXPECT_TRUE(keeper->activeInHierarchy());
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
}

TEST_F(SceneTest, AsyncLoadPreparesThenWaitsForActivation) {
    h.LoadScene("A");
    Take();
    // Preparation covers progress up to 0.9, so three frames give steps of 0.3.
    SceneManager::SetAsyncPrepareFrames(3);
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    // Has to be set before the frames run, or the scene would activate once it was prepared.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->completed += Callback<AsyncOperation*>([&](AsyncOperation*) { completed = true; });

    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        h.Step(1);
        progress.push_back(op->progress());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 0.9f) << "held at 0.9 until activation is allowed";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A")
        << "the old scene keeps running meanwhile";

    op->SetAllowSceneActivation(true);
    // One frame after permission is given, the swap, the completed callback and the jump to 1.0
    // have all happened.
    h.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
}

TEST_F(SceneTest, AsyncUnloadAndUnknownScenes) {
    h.LoadScene("A");
    h.LoadScene("Popup", LoadSceneMode::Additive);
    Take();
    auto op = SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Popup"));
    ASSERT_NE(op, nullptr);
    h.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Take(), (Calls{"Popup.OnDisable", "Popup.OnDestroy", "unloaded Popup"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");

    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    SceneManager::LoadScene("Nowhere");
    // One message from each of the two calls. The async form also reports failure by returning
    // null, while the plain one has only the log.
    EXPECT_EQ(h.CountLogged("Scene 'Nowhere' couldn't be loaded"), 2);
    // A frame passes to show that the failed requests left nothing queued.
    h.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
}

TEST_F(SceneTest, ObjectsCreatedDuringABuildWaitForTheWholeScene) {
    // A builder wires references after creating objects, the way a scene file is read: nobody
    // wakes up before the last field is set.
    struct NeedsPeer : Component {
        Ref<GameObject> peer;
        bool peerSetInAwake = false;
        // Takes a snapshot at wake-up time. Checking peer after the load would pass even if Awake
        // had run too early.
        void Awake() override { peerSetInAwake = peer != nullptr; }
    };
    NeedsPeer* probe = nullptr;
    SceneManager::RegisterScene("Wired", [&](Scene) {
        probe = GameObject::Create("first")->AddComponent<NeedsPeer>();
        // The peer is assigned after AddComponent has returned. If that call woke the component at
        // once, Awake would still see null.
        probe->peer = GameObject::Create("second");
    });
    h.LoadScene("Wired");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->peerSetInAwake);
}

TEST_F(SceneTest, MoveToCreationSceneMakesARootOfTheSceneBeingMade) {
    h.LoadScene("A");
    GameObject* holder = GameObject::Create("Holder");
    Object::DontDestroyOnLoad(holder);
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(holder->transform(), false);
    child->transform()->SetLocalPosition({1, 2, 3});
    // This puts the child at (11, 2, 3) in the world. Since the move keeps local values, it ends
    // at (1, 2, 3) instead.
    holder->transform()->SetPosition({10, 0, 0});

    SceneManager::MoveToCreationScene(child);
    EXPECT_EQ(child->transform()->parent(), nullptr);
    // With no build in progress, the creation scene is the active one.
    EXPECT_EQ(child->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(child->transform()->position(), Vector3(1, 2, 3)) << "local values are kept";

    // While a scene is built, that scene is where objects are made; it wakes them with it.
    GameObject* moved = GameObject::Create("Moved");
    moved->transform()->SetParent(holder->transform(), false);
    // The builder moves an existing object rather than creating one, so the additive scene should
    // take it in and leave it active.
    SceneManager::RegisterScene("Taker", [&](Scene) { SceneManager::MoveToCreationScene(moved); });
    h.LoadScene("Taker", LoadSceneMode::Additive);
    EXPECT_EQ(moved->scene(), SceneManager::GetSceneByName("Taker"));
    EXPECT_TRUE(moved->activeInHierarchy());
}

}  // namespace

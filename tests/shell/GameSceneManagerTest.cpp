// The play-scene hand-over: the loading scene first, then the play scene loaded behind it once
// the loading scene is live.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameSceneManager.h"
#include "shell/LoadingController.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"

using namespace Kestrelway::ScenesManager;

namespace {

class NamedController : public Controller {
public:
    std::string name;
    std::string SceneName() const override { return name; }
};

template <class C>
C* SceneRoot(const std::string& rootName) {
    GameObject* root = GameObject::Create(rootName);
    C* controller = root->AddComponent<C>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    controller->SetCanvas(canvas->AddComponent<Canvas>());
    canvas->transform()->SetParent(root->transform(), false);
    return controller;
}

class GameSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Main", "GamePlayScene", "WinScene"}) {
            SceneManager::RegisterScene(name, [name](Scene) {
                SceneRoot<NamedController>(std::string(name) + "Root")->name = name;
            });
        }
        SceneManager::RegisterScene(LoadingController::LOADING_SCENE_NAME,
                                    [](Scene) { SceneRoot<LoadingController>("LoadingRoot"); });
        // What the loading scene looks like when the play scene's load starts.
        Manager::onSceneLoadStart() += Callback<const std::string&>([this](const std::string& s) {
            if (s != GameSceneManager::GAMEPLAY_SCENE) return;
            LoadingController* live = LoadingController::Instance();
            loadingWhenPlayLoadStarted.push_back(live != nullptr &&
                                                 live->gameObject()->activeInHierarchy());
            loadingAge.push_back(Time::realtimeSinceStartup() - loadingSince);
        });
        Manager::onSceneLoaded() += Callback<Controller*>([this](Controller* c) {
            opened.push_back(c->SceneName());
            if (c->SceneName() == LoadingController::LOADING_SCENE_NAME)
                loadingSince = Time::realtimeSinceStartup();
        });
    }

    // Runs until a play scene opens.
    bool RunToPlayScene() {
        const size_t before = opened.size();
        return h.RunUntil(
            [&] {
                return opened.size() > before && opened.back() == GameSceneManager::GAMEPLAY_SCENE;
            },
            600);
    }

    EngineHarness h;
    std::vector<std::string> opened;
    std::vector<bool> loadingWhenPlayLoadStarted;
    std::vector<float> loadingAge;
    float loadingSince = 0.0f;
};

TEST_F(GameSceneManagerTest, ThePlaySceneLoadsBehindALiveLoadingScene) {
    h.LoadScene("Main");
    h.Step(30);
    opened.clear();
    // Tweens of the scene left behind stop where they are.
    GameObject* spinner = GameObject::Create("Spinner");
    const Tween spin = DOScale(spinner->transform(), 3.0f, 10.0f);
    GameSceneManager::LoadGamePlayScene(42);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_NE(spinner->transform()->localScale().x, 3.0f);

    ASSERT_TRUE(RunToPlayScene());
    EXPECT_EQ(opened, (std::vector<std::string>{"Loading", "GamePlayScene"}));
    EXPECT_TRUE(h.Logged("Set Loading Instance"));
    EXPECT_EQ(loadingWhenPlayLoadStarted, std::vector<bool>{true});
    ASSERT_EQ(loadingAge.size(), 1u);
    EXPECT_GE(loadingAge[0], 0.05f) << "it settles 50 ms first";
    ASSERT_TRUE(Manager::MainController()->sceneData);
    EXPECT_FALSE(Manager::MainController()->sceneData->data.has_value()) << "no payload";
}

// The loading scene of the last hand-over is gone with its scene: the next hand-over waits for
// its own.
TEST_F(GameSceneManagerTest, ALoadingSceneThatIsGoneCountsAsMissing) {
    h.LoadScene("Main");
    GameSceneManager::LoadGamePlayScene();
    ASSERT_TRUE(RunToPlayScene());
    EXPECT_EQ(LoadingController::Instance(), nullptr);

    opened.clear();
    GameSceneManager::LoadGamePlayScene();
    ASSERT_TRUE(RunToPlayScene());
    EXPECT_EQ(opened, (std::vector<std::string>{"Loading", "GamePlayScene"}));
    EXPECT_EQ(loadingWhenPlayLoadStarted, (std::vector<bool>{true, true}));
    EXPECT_FALSE(h.Logged("Loading multiple scenes async"));
}

// A second loading scene while one is live leaves no instance behind.
TEST_F(GameSceneManagerTest, ASecondLoadingSceneWhileOneIsLiveLeavesNoInstance) {
    h.LoadScene(LoadingController::LOADING_SCENE_NAME);
    ASSERT_NE(LoadingController::Instance(), nullptr);
    Manager::Add(LoadingController::LOADING_SCENE_NAME);
    h.Step(1);
    EXPECT_EQ(LoadingController::Instance(), nullptr);
    EXPECT_EQ(h.CountLogged("Set Loading Instance"), 1);
}

}  // namespace

// A loading scene that never brings its controller (its scene failed to build) holds the
// hand-over for five seconds at most: then the play scene loads without it, and says so.
TEST_F(GameSceneManagerTest, APlaySceneOpensEvenWhenTheLoadingSceneNeverDoes) {
    SceneManager::RegisterScene(LoadingController::LOADING_SCENE_NAME, [](Scene) {});
    h.LoadScene("Main");
    const float asked = Time::realtimeSinceStartup();
    GameSceneManager::LoadGamePlayScene();
    ASSERT_TRUE(RunToPlayScene());
    EXPECT_NEAR(Time::realtimeSinceStartup() - asked, 5.0f, 0.5f);
    EXPECT_TRUE(
        h.Logged("The loading scene did not open in 5 s; loading the play scene without it"));
}

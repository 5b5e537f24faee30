// The connectivity watcher over a scene stack of its own: when it looks (frames 125, 150, ...),
// what it does with the no-internet popup and the time scale, and that it does nothing while the
// remote configuration does not require the internet.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "services/analytics/RemoteConfigController.h"
#include "shell/Popups/InternetChecker.h"
#include "shell/Popups/NoInternetController.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"

namespace {

class MainController : public Kestrelway::ScenesManager::Controller {
public:
    std::string SceneName() const override { return "Main"; }
};

template <class C>
void RegisterScene(const std::string& name) {
    SceneManager::RegisterScene(name, [name](Scene) {
        GameObject* root = GameObject::Create(name + "Root");
        root->AddComponent<C>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->transform()->SetParent(root->transform(), false);
    });
}

class InternetCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScene<MainController>("Main");
        RegisterScene<NoInternetController>(NoInternetController::NOINTERNET_SCENE_NAME);
    }

    // Serves the remote flag as the start-up fetches it, opens the main scene and makes the
    // watcher; frame() counts from here.
    void Start(bool required) {
        std::ofstream(std::filesystem::path(h.dataDir()) / "remote_config.json")
            << R"({"values": {"is_required_internet": )" << (required ? "true" : "false") << "}}";
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
        GameObject::Create("FirebaseRemoteConfigHelper")
            ->AddComponent<FirebaseRemoteConfigHelper>();
        std::optional<bool> fetched;
        FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
            Callback<bool>([&fetched](bool success) { fetched = success; }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fetched && std::chrono::steady_clock::now() < deadline) {
            MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(fetched, std::optional<bool>(true));
        RemoteConfigController::AssignRemoteConfigParameters(true);
        ASSERT_EQ(RemoteConfigController::GetIsRequiredInternet(), required);
        h.LoadScene("Main");
        checker = InternetChecker::Create();
        frames = 0;
    }
    // Runs frames until `frame` frames have run since Start.
    void RunTo(int frame) {
        ASSERT_GE(frame, frames);
        h.Step(frame - frames);
        frames = frame;
    }
    static bool PopupOpen() { return NoInternetController::Instance() != nullptr; }

    EngineHarness h;
    InternetChecker* checker = nullptr;
    int frames = 0;
};

TEST_F(InternetCheckerTest, ThePopupFollowsTheNetworkAtEachCheckAndFreezesTheGameMeanwhile) {
    Start(true);
    Application::SetNetworkOffline(true);
    RunTo(124);
    EXPECT_FALSE(PopupOpen()) << "the first check comes after 125 frames";
    RunTo(125);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(checker->_isPopUpOpened);

    // Back online: the popup stays until the next check, 25 frames on, and then goes.
    RunTo(130);
    Application::SetNetworkOffline(false);
    RunTo(149);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    RunTo(150);
    EXPECT_FALSE(checker->_isPopUpOpened);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunTo(152);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(
        SceneManager::GetSceneByName(NoInternetController::NOINTERNET_SCENE_NAME).IsValid());

    // Gone again just after a check: the next one, at most 25 frames later, opens it again.
    Application::SetNetworkOffline(true);
    RunTo(174);
    EXPECT_FALSE(PopupOpen());
    RunTo(175);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Checks that find it still gone open nothing more.
    RunTo(260);
    EXPECT_EQ(Kestrelway::ScenesManager::Manager::Controllers().size(), 2u);
}

TEST_F(InternetCheckerTest, WithTheInternetNotRequiredThePopupNeverOpens) {
    Start(false);
    Application::SetNetworkOffline(true);
    RunTo(400);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(checker->_isPopUpOpened);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(checker->_checkingTime, 0.0f) << "nothing is counted";
}

TEST_F(InternetCheckerTest, OneWatcherLivesAndSurvivesSceneLoads) {
    Start(true);
    EXPECT_EQ(InternetChecker::Create(), checker);
    GameObject* second = GameObject::Create("SecondChecker");
    second->AddComponent<InternetChecker>();
    h.LoadScene("Main");
    EXPECT_EQ(InternetChecker::Instance(), checker);
    EXPECT_EQ(GameObject::Find("SecondChecker"), nullptr);
}

// In development builds N switches the network stand-in, each change said in the log.
TEST_F(InternetCheckerTest, TheDevelopmentKeySwitchesTheNetwork) {
    for (const bool development : {true, false}) {
        SCOPED_TRACE(development);
        Application::SetDevelopmentBuild(development);
        Start(true);
        h.ClearLog();
        for (int press = 0; press < 2; ++press) {
            Input::InjectKeyDown(KeyCode::N);
            h.Step(1);
            Input::InjectKeyUp(KeyCode::N);
            h.Step(1);
            EXPECT_EQ(Application::networkOffline(), development && press == 0);
        }
        EXPECT_EQ(h.CountLogged("Network: offline"), development ? 1 : 0);
        EXPECT_EQ(h.CountLogged("Network: online"), development ? 1 : 0);
        h.Restart();
    }
}

}  // namespace

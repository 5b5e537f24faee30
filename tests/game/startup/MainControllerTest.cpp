// The start-up as the game runs it: the "Main" scene over the outside services' stand-ins, each
// set to answer at once, late, never or with failure, on a first launch and on later ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/session/GameConstants.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "game/startup/MainController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Slider.h"
#include "services/analytics/RemoteConfigController.h"
#include "shell/ScenesManager/Manager.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

namespace fs = std::filesystem;

class MainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
    }
    void TearDown() override { SaveManager::ResetToDefaults(); }

    // The stand-ins' files, and this many earlier launches.
    void Prepare(const char* remote, const char* adsSdk, int launches) {
        if (remote != nullptr)
            std::ofstream(fs::path(h.dataDir()) / "remote_config.json") << remote;
        if (adsSdk != nullptr) std::ofstream(fs::path(h.dataDir()) / "ads_sdk.json") << adsSdk;
        if (launches > 0) PlayerPrefs::SetInt(GameConstants::GAME_OPEN_COUNT_NAME, launches);
    }

    // Opens "Main" and runs until the play scene is there, at most `seconds`; when it came.
    std::optional<float> RunToPlayScene(float seconds) {
        h.LoadScene(MainController::MAIN_SCENE_NAME);
        if (!h.RunUntil([] { return PlaySceneController::Instance() != nullptr; },
                        static_cast<int>(seconds * 60.0f)))
            return std::nullopt;
        return Time::realtimeSinceStartup();
    }

    bool AppOpenAdShown() const {
        for (const auto& line : RecordCalls(h.dataDir(), AdsSdk::kFile, "show"))
            if (line.value("kind", "") == "app_open" && !line.contains("ignored")) return true;
        return false;
    }

    EngineHarness h;
};

struct StartCase {
    const char* name;
    const char* remote;  // remote_config.json; none: nothing remote, answered at once
    const char* adsSdk;  // ads_sdk.json; none: every ad fills after 0.5 s
    int launches;        // launches before this one
    float playBy;        // the play scene is open within this many seconds
    bool appOpenShown;
    std::vector<const char*> said;
    int launchesAfter;  // what "OpenTime" says afterwards
};

// Headless app-open ads show for 2 s; the loading scene's hand-over takes about half a second.
const StartCase kStarts[] = {
    {"AtOnceFirstLaunch",
     R"({"values": {}})",
     nullptr,
     0,
     1.0f,
     false,
     {"Finish Wait For Firebase", "Set Open ad is DontShow"},
     1},
    {"AtOnceLaterLaunch",
     R"({"values": {}})",
     nullptr,
     2,
     3.5f,
     true,
     {"Set Open ad is AppOpenAd", "LOAD OPENAD WITH RESULT True", "PRELOAD ADS"},
     3},
    {"FetchFails",
     R"({"fetch": {"error_code": 2, "error_message": "throttled"}})",
     nullptr,
     0,
     1.0f,
     false,
     {"FIREBASE INITED False", "Set Open ad is DontShow"},
     1},
    // Without the placements' configuration the launch is never counted, and the app-open ad
    // is tried even on a first launch.
    {"FetchNeverAnswers",
     R"({"fetch": {"never_answers": true}})",
     nullptr,
     0,
     6.5f,
     true,
     {"The remote configuration did not answer in 3 s; going on", "Set Open ad is AppOpenAd"},
     0},
    {"AnalyticsNeverReady",
     R"({"analytics": {"never_answers": true}})",
     nullptr,
     0,
     6.5f,
     true,
     {"The remote configuration did not answer in 3 s; going on"},
     0},
    {"FetchLate",
     R"({"fetch": {"delay_sec": 2}})",
     nullptr,
     0,
     3.0f,
     false,
     {"Set Open ad is DontShow"},
     1},
    {"AppOpenFailsToLoad",
     nullptr,
     R"({"app_open": {"fill": false}})",
     1,
     1.5f,
     false,
     {"FINISH LOAD OPENAD False"},
     2},
    {"AppOpenNeverLoads",
     nullptr,
     R"({"app_open": {"never_answers": true}})",
     1,
     6.0f,
     false,
     {"RUN OUT TIME, STOP WAIT FOR AD"},
     2},
    {"AppOpenNeverCloses",
     nullptr,
     R"({"app_open": {"duration_sec": 100}})",
     1,
     31.5f,
     true,
     {"The app-open ad did not say it closed in 30 s; opening the game"},
     2},
};

class MainControllerStarts : public MainControllerTest,
                             public ::testing::WithParamInterface<StartCase> {};

TEST_P(MainControllerStarts, ReachThePlaySceneWhateverTheServicesDo) {
    const StartCase& c = GetParam();
    Prepare(c.remote, c.adsSdk, c.launches);
    const std::optional<float> opened = RunToPlayScene(40.0f);
    ASSERT_TRUE(opened) << "the play scene never opened";
    EXPECT_LE(*opened, c.playBy);
    EXPECT_EQ(AppOpenAdShown(), c.appOpenShown);
    for (const char* line : c.said)
        EXPECT_TRUE(h.Logged(line)) << line;
    EXPECT_TRUE(h.Logged("Finish Wait For Show Ad"));
    EXPECT_EQ(PlayerPrefs::GetInt(GameConstants::GAME_OPEN_COUNT_NAME, 0), c.launchesAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainControllerStarts, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                             return std::string(param.param.name);
                         });

// The policy must be accepted: the start-up holds (for as long as it takes) while the bar creeps
// past its target, and goes on once it is accepted.
TEST_F(MainControllerTest, ThePolicyHoldsTheStartUntilAccepted) {
    Prepare(R"({"values": {"is_toggle_policy": true}})", nullptr, 0);
    int opened = 0;
    RemoteConfigController::SetPolicyOpener([&opened] { ++opened; });
    EXPECT_FALSE(RunToPlayScene(20.0f));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(h.Logged("Wait for policy"));
    EXPECT_FALSE(h.Logged("Finish wait for policy"));
    auto* main =
        dynamic_cast<MainController*>(Kestrelway::ScenesManager::Manager::MainController());
    ASSERT_NE(main, nullptr);
    const float bar = main->LoadProgress();
    EXPECT_GT(bar, 0.5f);
    EXPECT_LT(bar, 0.9f) << "past its target it creeps on by 0.0002 a frame";

    RemoteConfigController::TurnOffPolicty();
    ASSERT_TRUE(h.RunUntil([] { return PlaySceneController::Instance() != nullptr; }, 120));
    EXPECT_TRUE(h.Logged("Finish wait for policy"));
    RegisterGameScenes();  // the opener above dies with this test
}

// Once accepted, the policy is never asked for again, whatever the remote flag says.
TEST_F(MainControllerTest, AnAcceptedPolicyIsNotShownAgain) {
    Prepare(R"({"values": {"is_toggle_policy": true}})", nullptr, 3);
    PlayerPrefs::SetInt(RemoteConfigController::PREF_ACCEPT_POLICY, 1);
    int opened = 0;
    RemoteConfigController::SetPolicyOpener([&opened] { ++opened; });
    EXPECT_TRUE(RunToPlayScene(10.0f));
    EXPECT_EQ(opened, 0);
    RegisterGameScenes();  // the opener above dies with this test
}

// The back key does nothing while the game starts.
TEST_F(MainControllerTest, TheBackKeyIsIgnoredDuringStartUp) {
    Prepare(R"({"fetch": {"delay_sec": 1}})", nullptr, 0);
    h.LoadScene(MainController::MAIN_SCENE_NAME);
    Input::InjectKeyDown(KeyCode::Escape);
    h.Step();
    Input::InjectKeyUp(KeyCode::Escape);
    EXPECT_FALSE(Application::quitRequested());
    ASSERT_TRUE(h.RunUntil([] { return PlaySceneController::Instance() != nullptr; }, 300));
}

}  // namespace

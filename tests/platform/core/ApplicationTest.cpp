/*
 * Exercises the application services around the engine loop: opening addresses, reachability, log
 * events, the data folder, saved preferences, lifecycle notifications and data assets. Most tests
 * boot an EngineHarness, call the static interface and look at the result in the headless backend,
 * the log or real files. That state is shared by the whole process, so tests restart the harness,
 * reset Application or restore the environment to see a clean boot or leave one behind. The file
 * tests work in temporary folders, which they clear before use and remove afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"

namespace {

TEST(ApplicationTest, OpensOnlyWebAddressesAndRegisteredSchemes) {
    EngineHarness h;
    // Without this line the market address in the table would be refused like file: and
    // javascript:.
    Application::RegisterUrlScheme("market");
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is compared without regard to case, so HTTP opens; "https:" is refused because
    // nothing follows the scheme.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.kestrelway.stickfolk", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},       // two arguments to a launcher
        {"https://example.com/\n--help", false},  // a second line
        {"-https://example.com", false},          // reads as an option
        {"https:", false},
        {"", false},
    };
    for (const Case& c : cases) {
        h.backend().openedUrls.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        // A refused address must not get as far as the backend; the return value alone would not
        // show that.
        EXPECT_EQ(h.backend().openedUrls.size(), c.opens ? 1u : 0u) << c.url;
    }
}

// The tester's network switch overrides the device while it is off and says each change once; a
// new boot starts online.
TEST(ApplicationTest, TheNetworkSwitchHidesTheDevicesReachabilityWhileOffline) {
    EngineHarness h;
    h.backend().reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    Application::SetNetworkOffline(true);
    // The repeated call changes nothing, so it must not add a second "offline" line.
    Application::SetNetworkOffline(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetNetworkOffline(false);
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(h.CountLogged("Network: offline"), 1);
    EXPECT_EQ(h.CountLogged("Network: online"), 1);
    // Left offline on purpose, so that the restart has something to reset.
    Application::SetNetworkOffline(true);
    h.Restart();
    EXPECT_FALSE(Application::networkOffline());
}

TEST(ApplicationTest, LogLinesReachTheLogEventWithTheirType) {
    EngineHarness h;
    std::vector<std::pair<std::string, LogType>> seen;
    Application::logMessageReceived += Callback<const std::string&, const std::string&, LogType>(
        [&](const std::string& message, const std::string&, LogType type) {
            seen.emplace_back(message, type);
        });
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("three");
    // The text that reaches the event is the exception's what().
    Debug::LogException(std::runtime_error("four"));
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("one"), LogType::Log));
    EXPECT_EQ(seen[1].second, LogType::Warning);
    EXPECT_EQ(seen[2].second, LogType::Error);
    EXPECT_EQ(seen[3], std::make_pair(std::string("four"), LogType::Exception));
}

TEST(ApplicationTest, DataFolderDefaultsUnderTheDataHomeAndIsCreated) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the text getenv points to may change with the setenv below. The pointer
    // itself is kept just to tell an unset variable from an empty one.
    const std::string saved = oldXdg != nullptr ? oldXdg : "";
    const auto home = std::filesystem::temp_directory_path() / "stickfolk-xdg-test";
    // A folder left by an aborted run would make the check for its creation pass for nothing.
    std::filesystem::remove_all(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    // Makes the path be worked out again from the changed variable.
    Application::Reset();
    EXPECT_EQ(Application::persistentDataPath(), (home / "stickfolk").string());
    EXPECT_TRUE(std::filesystem::is_directory(home / "stickfolk"));
    if (oldXdg != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(home);
    // Later tests must not go on using the folder that was just removed.
    Application::Reset();
}

TEST(ApplicationTest, PreferencesAreSavedWhenTheApplicationQuits) {
    EngineHarness h;
    PlayerPrefs::SetInt("OpenTime", 3);
    h.Restart();  // shuts down without an explicit Save
    // The value is read in the new boot, so it has made the trip through prefs.json.
    EXPECT_EQ(PlayerPrefs::GetInt("OpenTime"), 3);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(h.dataDir()) / "prefs.json"));
}

// What is saved reaches the disk at the end of the frame, and at once when the app goes to the
// background, loses focus or is asked to quit, so that a kill after any of them loses nothing.
TEST(ApplicationTest, PreferencesReachTheDiskAtTheFramesEndAndAtPauseFocusLossAndQuit) {
    EngineHarness h;
    const std::filesystem::path file = std::filesystem::path(h.dataDir()) / "prefs.json";
    // Reads the file itself, past whatever PlayerPrefs holds in memory. Parsing runs without
    // exceptions, so a missing or half-written file gives a value that is no object and counts as
    // 0, the same as nothing saved.
    const auto onDisk = [&file] {
        std::ifstream in(file);
        nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() && prefs.contains("OpenTime") ? prefs["OpenTime"].get<int>() : 0;
    };
    // Quit comes last, after the moments that expect a running application.
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"the end of the frame", [&h] { h.Step(1); }},
        {"pause", [] { Application::NotifyPause(true); }},
        {"focus loss", [] { Application::NotifyFocus(false); }},
        {"quit", [] { Application::Quit(); }},
    };
    // Each moment saves a new number, so an older write cannot pass for the current one: the first
    // round finds 0 on disk and then 1, the second 1 and then 2.
    int n = 0;
    for (const auto& [moment, happen] : moments) {
        SCOPED_TRACE(moment);
        PlayerPrefs::SetInt("OpenTime", ++n);
        EXPECT_EQ(onDisk(), n - 1) << "not before";
        happen();
        EXPECT_EQ(onDisk(), n);
    }
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    // n is now 5 and no frame has been stepped, so the file still holds the 4 written at quit.
    PlayerPrefs::SetInt("OpenTime", ++n);
    EXPECT_EQ(onDisk(), n - 1) << "coming back writes nothing by itself";
}

TEST(ApplicationTest, PauseFocusAndQuitReachLiveComponents) {
    EngineHarness h;
    struct Listener : Component {
        // Has to be set before the first notification, as the handlers use it unchecked.
        std::vector<std::string>* log = nullptr;
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    std::vector<std::string> log;
    GameObject::Create("a")->AddComponent<Listener>()->log = &log;
    auto* off = GameObject::Create("b")->AddComponent<Listener>();
    off->log = &log;
    // A disabled component hears nothing; otherwise each word would appear twice in the log.
    off->SetEnabled(false);
    Application::NotifyPause(true);
    Application::NotifyFocus(false);
    Application::NotifyPause(false);
    // Resuming does not bring the focus back; that takes a NotifyFocus(true) of its own.
    EXPECT_FALSE(Application::isFocused());
    // Shut down by hand so that "quit" arrives while the log can still be read; the local log is
    // destroyed before the harness.
    Engine::Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
}

TEST(ResourcesTest, DataAssetsLoadByPathAndStayInsideTheAssetFolder) {
    const auto root = std::filesystem::temp_directory_path() / "stickfolk-assets-test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "LevelData");
    std::ofstream(root / "LevelData" / "StageData_Lv_1.json") << R"({"LevelLength": 90})";
    std::ofstream(root / "LevelData" / "Broken.json") << "{not json";
    // The file really exists, and two of the bad paths below lead to it. They are therefore
    // refused for their form, not because nothing is there.
    std::ofstream(root / "secret.json") << "{}";
    Engine::Options options;
    // Set before the harness is built, because the boot takes the folder from its options.
    options.assetRoot = root.string();
    EngineHarness h(options);

    nlohmann::json stage;
    // Resource paths leave out the .json ending.
    ASSERT_TRUE(Resources::LoadJson("LevelData/StageData_Lv_1", stage));
    EXPECT_EQ(stage["LevelLength"], 90);
    EXPECT_FALSE(Resources::LoadJson("LevelData/StageData_Lv_2", stage));
    EXPECT_FALSE(Resources::LoadJson("LevelData/Broken", stage));
    // Broken content is reported with its resource path, so a damaged asset can be found from the
    // log.
    EXPECT_TRUE(h.Logged("LevelData/Broken"));
    // Climbing with .., absolute paths, empty segments and the empty path are all turned down,
    // even where the .. would end up inside the folder again.
    for (const char* bad :
         {"../stickfolk-assets-test/secret", "/etc/hostname", "LevelData/../secret", "a//b", ""}) {
        EXPECT_FALSE(Resources::LoadText(bad).has_value()) << bad;
    }
    std::filesystem::remove_all(root);
}

}  // namespace

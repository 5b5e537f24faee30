// The shell's popups as the game builds and wires them, over the play scene's main menu: the
// settings popup (its events, the settings record, the sound manager, the button tap), the
// privacy policy (freeze, acceptance on disk, the remote configuration told) and the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/SoundVibrationManager.h"
#include "game/session/LoseSceneController.h"
#include "game/session/MainMenuUIState.h"
#include "game/session/PopupArt.h"
#include "game/session/RewardData.h"
#include "game/session/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/analytics/RemoteConfigController.h"
#include "shell/Popups/NoInternetController.h"
#include "shell/Popups/NoticeController.h"
#include "shell/Popups/PolicyController.h"
#include "shell/Popups/SettingController.h"
#include "shell/ScenesManager/Manager.h"
#include "tests/game/session/MenuTestBase.h"

using Kestrelway::ScenesManager::Manager;

namespace {

class PopupsTest : public MenuTestBase {
protected:
    // The policy and no-internet popups stop the time, and a test may end with one still open. The
    // scale is put back before the base cleans up, so the next test does not start frozen.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        MenuTestBase::TearDown();
    }

    // Finds a popup by the name of its root object; the leading slash keeps objects deeper in a
    // scene from matching. Null means that the popup is not open, which the tests use to check
    // that it has closed.
    template <class C>
    static C* Live(const char* root) {
        GameObject* go = GameObject::Find(std::string("/") + root);
        return go != nullptr ? go->GetComponent<C>() : nullptr;
    }
    static SettingController* Settings() { return Live<SettingController>("SettingController"); }
    // Lets a popup's pop in or out (a quarter of a second) play to its end.
    void Settle() { h.Step(30); }

    // Presses the main menu's settings button and lets the popup open.
    SettingController* OpenSettings() {
        Find<MainMenuUIState>()->_settingButton->GetComponent<Button>()->Click();
        Settle();
        SettingController* popup = Settings();
        // A gtest ASSERT cannot be used in a function that returns a value, so this records the
        // failure and the callers assert on the pointer.
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Steps a single frame, enough for the click to take effect but not for a popup to finish
    // closing; callers add Settle() for that.
    void Press(const Ref<Button>& button) {
        button->Click();
        h.Step(1);
    }
    // The key is held for one frame so that the frame's input sees it go down, then released
    // before the popup's animation is played out.
    void PressBack() {
        Input::InjectKeyDown(KeyCode::Escape);
        h.Step(1);
        Input::InjectKeyUp(KeyCode::Escape);
        Settle();
    }
    // Takes the number of events noted before an action and returns the names logged since, in
    // order.
    std::vector<std::string> EventNamesFrom(size_t first) const {
        std::vector<std::string> names;
        const std::vector<nlohmann::json> all = AllEvents();
        for (size_t i = first; i < all.size(); ++i)
            names.push_back(all[i]["event"]);
        return names;
    }
    // Reads the preferences file itself, not the values held in memory, so it shows what has
    // really been flushed. Parsing without exceptions turns a missing or broken file into a value
    // that is not an object, and the result is then null, as it is for an unknown key.
    nlohmann::json OnDisk(const char* key) const {
        nlohmann::json stored = nlohmann::json::parse(
            std::ifstream(std::filesystem::path(h.dataDir()) / "prefs.json"), nullptr, false);
        return stored.is_object() ? stored.value(key, nlohmann::json()) : nlohmann::json();
    }
    static int HighestPlaySceneCanvas() {
        int highest = 0;
        GameObject* root = GameObject::Find("PlaySceneController");
        // Inactive canvases are included, so a popup must also lie above parts of the play scene
        // that are hidden for now.
        for (Canvas* canvas : root->GetComponentsInChildren<Canvas>(true))
            highest = std::max(highest, canvas->sortingOrder());
        return highest;
    }
};

TEST_F(PopupsTest, TheSettingsPopupLogsEachOpeningAndCoversTheMenu) {
    SavePlayer(3, 100.0f);
    Open();
    // The second round shows that a closed popup can be opened again and that each opening adds
    // one event.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        SettingController* popup = OpenSettings();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(EventsNamed("Home_Btn_Setting_Tap").size(), static_cast<size_t>(opening));
        Canvas* canvas = popup->Canvas();
        EXPECT_GT(canvas->sortingOrder(), HighestPlaySceneCanvas());
        // The first child is drawn beneath its later siblings, so the backdrop has to come first
        // to lie behind the card.
        EXPECT_EQ(canvas->transform()->GetChild(0)->gameObject()->name(), "Shield")
            << "the scene stack's dim backdrop behind the card";
        // A tap on the card reaches the backdrop, not the menu's tap to play.
        Input::InjectPointerDown(0, {540.0f, 960.0f});
        Settle();
        Input::InjectPointerUp(0);
        Settle();
        // Had the tap passed through to the menu, the run would have started by now.
        EXPECT_FALSE(PlaySceneController::Instance()->IsLevelStarted());
        Press(popup->_closeButton);
        Settle();
        EXPECT_EQ(Settings(), nullptr);
    }
}

// Each switch from each state: the events (music has none), its off icon, the settings record
// in memory, the sound manager (told through the game's settings event) and the button tap,
// which sounds only with the sound on after the change.
TEST_F(PopupsTest, EachSwitchFlipsItsFlagEverywhereAndLogsSoundAndVibrationOnly) {
    enum class Which { Music, Sound, Vibration };
    struct Case {
        Which which;
        bool startsOn;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Which::Music, true, {}},
        {Which::Music, false, {}},
        {Which::Sound, true, {"GameSetting_Sound_Off"}},
        {Which::Sound, false, {"GameSetting_Sound_On"}},
        {Which::Vibration, true, {"GameSetting_Vibe_Off"}},
        {Which::Vibration, false, {"GameSetting_Vibe_On"}},
    };
    SavePlayer(3, 100.0f);
    Open();
    for (const Case& c : cases) {
        // Numbers the cases 0 to 5: two for each switch, the even one starting on. Sound starting
        // off is 1 * 2 + 1 = 3.
        SCOPED_TRACE(static_cast<int>(c.which) * 2 + (c.startsOn ? 0 : 1));
        const bool on = c.startsOn;
        // All three flags are set alike and stored before the popup opens, because its icons are
        // set from the record on opening. The pressed switch is then the single one that should
        // end up different.
        SaveManager::LoadPlayerSetting();
        *SaveManager::PlayerSettingData = PlayerSetting();
        SaveManager::PlayerSettingData->IsMusicOn = on;
        SaveManager::PlayerSettingData->IsSoundOn = on;
        SaveManager::PlayerSettingData->IsVibrationOn = on;
        SaveManager::SavePlayerSetting();
        SettingController* popup = OpenSettings();
        ASSERT_NE(popup, nullptr);
        for (const Ref<GameObject>* icon :
             {&popup->_musicOffIcon, &popup->_soundOffIcon, &popup->_vibrationOffIcon})
            EXPECT_EQ((*icon)->activeSelf(), !on);

        // Taken after the popup has opened, since the tap that opened it logs an event of its own.
        // The audio log is cleared here too, so that one press is all that gets counted.
        const size_t eventsBefore = AllEvents().size();
        AudioMixer::log().Clear();
        const Ref<Button>& button = c.which == Which::Music   ? popup->_musicButton
                                    : c.which == Which::Sound ? popup->_soundButton
                                                              : popup->_vibrationButton;
        Press(button);
        EXPECT_EQ(EventNamesFrom(eventsBefore), c.events);

        const PlayerSetting& held = *SaveManager::PlayerSettingData;
        const SoundVibrationManager& sounds = *SoundVibrationManager::Instance();
        // Only the pressed switch flips. For sound starting on, the expected state is music on,
        // sound off, vibration on, and the icons, the record and the sound manager must agree on
        // it.
        const bool music = c.which == Which::Music ? !on : on;
        const bool sound = c.which == Which::Sound ? !on : on;
        const bool vibration = c.which == Which::Vibration ? !on : on;
        EXPECT_EQ(popup->_musicOffIcon->activeSelf(), !music);
        EXPECT_EQ(popup->_soundOffIcon->activeSelf(), !sound);
        EXPECT_EQ(popup->_vibrationOffIcon->activeSelf(), !vibration);
        EXPECT_EQ(held.IsMusicOn, music);
        EXPECT_EQ(held.IsSoundOn, sound);
        EXPECT_EQ(held.IsVibrationOn, vibration);
        EXPECT_EQ(sounds._isMusicOn, music);
        EXPECT_EQ(sounds._isSoundOn, sound);
        EXPECT_EQ(sounds._isVibrationOn, vibration);
        // Turning the sound off is silent and turning it on is heard. The other two switches sound
        // when the case started with everything on.
        EXPECT_EQ(Plays("ButtonClick"), sound ? 1 : 0);
        Press(popup->_closeButton);
        Settle();
    }
}

// A switch changes the record in memory only; closing, by the button or the back key, stores it.
TEST_F(PopupsTest, SoundOffIsStoredWhenThePopupCloses) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey);
        // Clears the record in memory and the stored key, so the second pass does not find the
        // value left by the first.
        SaveManager::ResetToDefaults();
        PlayerPrefs::DeleteKey("PlayerSetting");
        PlayerPrefs::Save();
        SavePlayer(3, 100.0f);
        Open();
        SettingController* popup = OpenSettings();
        ASSERT_NE(popup, nullptr);
        Press(popup->_soundButton);
        // A null value stands for a missing key: the press has changed the flag but nothing has
        // been stored.
        EXPECT_EQ(Stored("PlayerSetting", "IsSoundOn"), nlohmann::json()) << "not yet stored";
        if (byBackKey) {
            PressBack();
        } else {
            Press(popup->_closeButton);
            Settle();
        }
        EXPECT_EQ(Settings(), nullptr);
        EXPECT_EQ(Stored("PlayerSetting", "IsSoundOn"), false);
        // Closing stores the whole record, including the switches that were not touched.
        EXPECT_EQ(Stored("PlayerSetting", "IsMusicOn"), true);
        // In the file the record is a string that itself contains JSON, so it is parsed a second
        // time.
        const nlohmann::json disk = OnDisk("PlayerSetting");
        ASSERT_TRUE(disk.is_string());
        EXPECT_EQ(nlohmann::json::parse(disk.get<std::string>())["IsSoundOn"], false);
    }
}

// Opened by the settings popup's link or by the remote configuration's opener (the start-up's
// way); it freezes the game, ignores the back key and is left only by accepting, which is on disk
// before the frame ends.
TEST_F(PopupsTest, ThePolicyFreezesUntilAcceptedAndTheAcceptanceIsStoredAtOnce) {
    SavePlayer(3, 100.0f);
    Open();
    SettingController* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // The settings popup stays open through both passes, so the policy has to appear above it
    // whichever way it is opened.
    for (const bool fromSettings : {true, false}) {
        SCOPED_TRACE(fromSettings);
        // Removes the acceptance left by the first pass, so the check on disk below proves a new
        // one.
        PlayerPrefs::DeleteKey(RemoteConfigController::PREF_ACCEPT_POLICY);
        PlayerPrefs::Save();
        h.ClearLog();
        if (fromSettings) {
            GameObject::Find("/SettingController/Canvas/Card/PolicyLink")
                ->GetComponent<Button>()
                ->Click();
        } else {
            RemoteConfigController::ShowPolicy();
            EXPECT_TRUE(RemoteConfigController::GetIsPolicyOn());
        }
        Settle();
        auto* policy = Live<PolicyController>("PolicyController");
        ASSERT_NE(policy, nullptr);
        EXPECT_GT(policy->Canvas()->sortingOrder(), settings->Canvas()->sortingOrder());
        EXPECT_TRUE(h.Logged("SHOW POLICY SCENE"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        PressBack();
        // Comparing with the same pointer also rules out a policy that closed and was opened
        // again.
        EXPECT_EQ(Live<PolicyController>("PolicyController"), policy) << "the back key is ignored";
        EXPECT_EQ(Time::timeScale(), 0.0f);

        // Clicked directly and not through Press(), which would step a frame: the file, the policy
        // flag and the time scale must all be right when the click returns.
        GameObject::Find("/PolicyController/Canvas/Card/AcceptButton")
            ->GetComponent<Button>()
            ->Click();
        EXPECT_EQ(OnDisk("AcceptPolicy"), 1) << "flushed at once";
        EXPECT_FALSE(RemoteConfigController::GetIsPolicyOn());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Settle();
        EXPECT_EQ(Live<PolicyController>("PolicyController"), nullptr);
        // With the policy gone, the settings popup underneath is the top of the stack again.
        EXPECT_EQ(Manager::TopController(), settings);
    }
}

// The watcher may open the no-internet popup over anything, a result screen included.
TEST_F(PopupsTest, ThePopupsDrawAboveTheResultScreens) {
    SavePlayer(3, 100.0f);
    Open();
    // The result screen goes up first and the no-internet popup is added over it, so the
    // comparison below tests the later scene against the earlier one.
    Manager::Add(LoseSceneController::LOSESCENE_SCENE_NAME, std::make_shared<RewardData>());
    Settle();
    auto* lose = Live<LoseSceneController>("LoseSceneController");
    ASSERT_NE(lose, nullptr);
    Manager::Add(NoInternetController::NOINTERNET_SCENE_NAME);
    Settle();
    auto* popup = Live<NoInternetController>("NoInternetController");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(NoInternetController::Instance(), popup);
    EXPECT_GT(popup->Canvas()->sortingOrder(), lose->Canvas()->sortingOrder());
    // The popup is left open with the time stopped; TearDown() sets the time scale back.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// A notice shows its message and its reason as they are, joined with nothing between, broken
// between words into the lines of its box (28 characters).
TEST_F(PopupsTest, ANoticeJoinsItsMessageAndReasonAndOkClosesIt) {
    struct Case {
        const char* message;
        const char* reason;
        const char* shown;
    };
    // A space between the parts appears only if the message ends with one. In the second case
    // "Your purchase could not be" has 26 characters and the next word would pass 28, so the line
    // breaks there; "completed. The store did not" fills exactly 28, which still fits, and
    // "answer." goes to a third line. Either part may be empty.
    const Case cases[] = {
        {"Purchase failed.", "Try later.", "Purchase failed.Try later."},
        {"Your purchase could not be completed. ", "The store did not answer.",
         "Your purchase could not be\ncompleted. The store did not\nanswer."},
        {"Code ", "42", "Code 42"},
        {"", "Only the reason", "Only the reason"},
        {"Only the message", "", "Only the message"},
    };
    SavePlayer(3, 100.0f);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Cleared for each case, so the line about the notice scene must come from this opening.
        h.ClearLog();
        Manager::Add(NoticeController::NOTICE_SCENE_NAME, NoticeData(c.message, c.reason));
        Settle();
        auto* notice = Live<NoticeController>("NoticeController");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->_noticeText->text(), c.shown);
        EXPECT_TRUE(h.Logged("SHOW NOTICE SCENE"));
        Press(notice->_acceptButton);
        Settle();
        EXPECT_EQ(Live<NoticeController>("NoticeController"), nullptr);
    }
    h.ClearLog();
    // Data of another type is tolerated: the popup still opens, logs the mismatch and shows an
    // empty text.
    Manager::Add(NoticeController::NOTICE_SCENE_NAME, std::string("no notice"));
    Settle();
    EXPECT_TRUE(h.Logged("NoticeController: the scene was opened without a NoticeData"));
    EXPECT_EQ(Live<NoticeController>("NoticeController")->_noticeText->text(), "");
}

}  // namespace

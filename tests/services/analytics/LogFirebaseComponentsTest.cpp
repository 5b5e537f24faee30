/*
 * Checks that components placed on scene objects turn clicks, toggle changes and the start of a
 * screen into analytics events. Objects are created and given their event names, one frame is
 * stepped so that the components start, and then the controls are operated. The resulting
 * analytics.jsonl is compared as a whole, so the order of the events counts too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/analytics/LogFirebaseEventOnClick.h"
#include "services/analytics/LogFirebaseOnStart.h"
#include "tests/helpers/AnalyticsReady.h"

namespace {

std::vector<std::string> Events(const EngineHarness& h) {
    std::ifstream in(std::filesystem::path(h.dataDir()) / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(LogFirebaseComponentsTest, ControlsAndStartsLogTheirSceneDefinedEvents) {
    EngineHarness h;
    MakeAnalyticsReady();
    GameObject* settings = GameObject::Create("SettingButton");
    // Passes only if the component finds its button later than in AddComponent, since the button
    // does not exist yet at this point.
    auto* onClick = settings->AddComponent<LogFirebaseEventOnClick>();  // before its button
    onClick->eventName = "Home_Btn_Setting_Tap";
    Button* button = settings->AddComponent<Button>();

    GameObject* sound = GameObject::Create("SoundToggle");
    Toggle* toggle = sound->AddComponent<Toggle>();
    auto* onToggle = sound->AddComponent<LogFirebaseEventOnClick>();
    // The component on the button above leaves uiType alone, so the default must be the one that
    // listens to a button. A toggle has to be chosen, and then has one event name for each state.
    onToggle->uiType = LogFirebaseEventOnClick::UIType::Toggle;
    onToggle->eventName = "GameSetting_Sound_On";
    onToggle->eventName_ToggleOff = "GameSetting_Sound_Off";

    auto* screen = GameObject::Create("Home")->AddComponent<LogFirebaseOnStart>();
    // With this type eventName is sent as the screen_name of a screen_view; the next object keeps
    // the default type and sends its eventName as the event itself.
    screen->m_Type = LogFirebaseOnStart::Type::ScreenName;
    screen->eventName = "Home";
    GameObject::Create("Shown")->AddComponent<LogFirebaseOnStart>()->eventName = "Home_Show";

    // Has neither a button nor a toggle. It must leave a log line with the object's name and no
    // event.
    GameObject::Create("Lonely")->AddComponent<LogFirebaseEventOnClick>();
    // The names are set before this frame, because the two start events are sent during it, in the
    // order their objects were created.
    h.Step();
    button->Click();
    // Off comes first and on second, so each new state must pick its own event name.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(
        Events(h),
        (std::vector<std::string>{
            R"({"event":"screen_view","params":{"screen_name":"Home","screen_class":"Main"}})",
            R"({"event":"Home_Show","params":{}})",
            R"({"event":"Home_Btn_Setting_Tap","params":{}})",
            R"({"event":"GameSetting_Sound_Off","params":{}})",
            R"({"event":"GameSetting_Sound_On","params":{}})",
        }));
    EXPECT_TRUE(h.Logged("Lonely LogFirebaseEventOnClick No button component"));
}

}  // namespace

// The link button's fallback from its app link to its web address, by what the app's focus did
// during the second after the app link was opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "shell/Components/OpenURLScript.h"

namespace {

constexpr const char* kWeb = "https://kestrelway.example/privacy";
constexpr const char* kApp = "kestrelway://privacy";

struct Case {
    const char* name;
    const char* appUrl;
    // Focus changes raised during the wait, in order.
    std::vector<bool> focus;
    std::vector<std::string> opened;  // what the device was asked to open, in order
};

TEST(OpenURLScriptTest, TheWebAddressFollowsUnlessThePlayerCameBackWithinTheSecond) {
    const Case cases[] = {
        {"NoAppLinkOpensTheWebAtOnce", "", {}, {kWeb}},
        // The device refuses an unregistered scheme; the focus never moves.
        {"AppLinkFailed", "unknown-app://privacy", {}, {kWeb}},
        {"AppOpenedAndStillInFront", kApp, {false}, {kApp, kWeb}},
        {"AppOpenedAndThePlayerCameBack", kApp, {false, true}, {kApp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        Application::RegisterUrlScheme("kestrelway");
        auto* link = GameObject::Create("Link")->AddComponent<OpenURLScript>();
        link->url = kWeb;
        link->appUrl = c.appUrl;
        // A focus change before the tap means nothing.
        Application::NotifyFocus(false);
        Application::NotifyFocus(true);
        link->OpenUrl();
        h.Step(30);  // half a second
        for (const bool focused : c.focus)
            Application::NotifyFocus(focused);
        const size_t before = h.backend().openedUrls.size();
        h.Step(20);
        if (*c.appUrl != '\0') {
            EXPECT_EQ(h.backend().openedUrls.size(), before) << "the second is not up yet";
            EXPECT_TRUE(link->clicked);
        }
        h.Step(15);
        EXPECT_EQ(h.backend().openedUrls, c.opened);
        EXPECT_FALSE(link->leftApp);
        if (*c.appUrl != '\0') {
            EXPECT_FALSE(link->clicked);
        }
    }
}

}  // namespace

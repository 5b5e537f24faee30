#pragma once
// A link button's action: opens the web address, or first the app link with the web address as
// its fallback.
//
// With an app link, the link is opened and the button waits one second of real time. While it
// waits, every change of the app's focus is written into leftApp (true: the app has the focus
// again). When the second is up the web address opens unless leftApp is true: an app link that
// opened nothing (focus never changed) and one that opened its app, which still has the player,
// both open the web address as well; a player who came back within the second does not get it.
// Addresses go through Application::OpenURL, which opens only web addresses and registered app
// schemes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class OpenURLScript : public Component {
public:
    // How long the app link has before the web address follows, in real seconds.
    static constexpr float kAppLinkWait = 1.0f;

    // Set in the scene.
    std::string url;
    std::string appUrl;

    bool leftApp = false;
    bool clicked = false;

    void Awake() override;
    void OnDestroy() override;

    // Bound to a button.
    void OpenUrl();

private:
    void OnFocusChanged(bool focused);
    Coroutine Co_OpenApp();
};

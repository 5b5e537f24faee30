/*
 * A tap opens one address directly or starts a coroutine that opens the app link, waits and
 * decides on the fallback; the focus handler feeds that decision through leftApp.
 */
#include "shell/Components/OpenURLScript.h"

#include "platform/core/Application.h"

void OpenURLScript::Awake() {
    Application::focusChanged += Callback<bool>(this, &OpenURLScript::OnFocusChanged);
}

void OpenURLScript::OnDestroy() {
    Application::focusChanged -= Callback<bool>(this, &OpenURLScript::OnFocusChanged);
}

void OpenURLScript::OnFocusChanged(bool focused) {
    if (clicked) leftApp = focused;
}

void OpenURLScript::OpenUrl() {
    clicked = true;
    if (appUrl.empty()) {
        Application::OpenURL(url);
        return;
    }
    StartCoroutine(Co_OpenApp());
}

Coroutine OpenURLScript::Co_OpenApp() {
    Application::OpenURL(appUrl);
    // Real time, so a time scale of 0 cannot hold up the fallback.
    co_await WaitForSecondsRealtime(kAppLinkWait);
    if (!leftApp) Application::OpenURL(url);
    // Both flags are reset for the next tap.
    leftApp = false;
    clicked = false;
}

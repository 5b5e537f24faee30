#pragma once
// The backend without a window: frames are stepped with a given delta, nothing is drawn, and what
// would have reached the device (opened addresses, the clipboard) is kept for tests to read.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Screen.h"

class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }
    // With insets (a phone's notch and bars, --safe-area), the safe area is the screen inside
    // them, kept so at the start of every frame whatever size the screen is given.
    void PollInput() override {
        if (safeAreaInsets)
            Screen::SetSafeArea(
                Screen::InsetArea(Screen::width(), Screen::height(), *safeAreaInsets));
    }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    std::string GetClipboard() override { return clipboard; }
    void SetClipboard(const std::string& text) override { clipboard = text; }
    NetworkReachability internetReachability() override { return reachability; }

    std::optional<ScreenInsets> safeAreaInsets;
    std::vector<std::string> openedUrls;
    std::string clipboard;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

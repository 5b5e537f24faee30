#pragma once
// The backend without a window: frames are stepped with a given delta, nothing is drawn, and what
// would have reached the device (opened addresses, the clipboard) is kept for tests to read.
#include <string>
#include <vector>

#include "platform/core/Backend.h"

class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }
    void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
    std::string GetClipboard() override { return clipboard; }
    void SetClipboard(const std::string& text) override { clipboard = text; }
    NetworkReachability internetReachability() override { return reachability; }

    std::vector<std::string> openedUrls;
    std::string clipboard;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

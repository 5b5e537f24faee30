#pragma once
// The no-internet popup: it freezes the game (time scale 0) when it opens and has no button; the
// connectivity watcher (InternetChecker) closes it once the network is back and lets time run
// again. The back key does not close it.
#include <any>
#include <string>

#include "shell/ScenesManager/Controller.h"

class NoInternetController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* NOINTERNET_SCENE_NAME = "NoInternet";

    // The open no-internet popup, or null.
    static NoInternetController* Instance();

    std::string SceneName() const override { return NOINTERNET_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}
    void OnDestroy() override;
};

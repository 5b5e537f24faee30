#pragma once
// The light scene shown while the play scene loads behind it. Its controller is the live loading
// scene's: the play-scene hand-over waits for it before it starts loading the play scene.
#include <string>

#include "shell/ScenesManager/Controller.h"

class LoadingController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* LOADING_SCENE_NAME = "Loading";

    // The live loading scene's controller; null when none was set or its scene is gone.
    static LoadingController* Instance();

    std::string SceneName() const override { return LOADING_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnDestroy() override;
};

#pragma once
// The privacy-policy popup. It holds the game frozen (time scale 0) from the moment it opens
// until the player accepts; accepting stores the acceptance at once, tells the remote
// configuration that the policy is no longer to be shown, lets time run again and closes. The
// back key does not close it: it is left only by accepting.
#include <any>
#include <string>

#include "services/analytics/RemoteConfigController.h"
#include "shell/ScenesManager/Controller.h"

class PolicyController : public Kestrelway::ScenesManager::Controller {
public:
    // The scene the remote configuration's policy opener asks for.
    static constexpr const char* POLICY_SCENE_NAME = RemoteConfigController::POLICY_SCENE;

    std::string SceneName() const override { return POLICY_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}

    // Bound to the accept button in the scene.
    void AcceptPolicy();

private:
    bool _accepted = false;
};

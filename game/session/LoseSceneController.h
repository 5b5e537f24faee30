#pragma once
// The lose screen, added on top of the play scene with the session's RewardData.
//
// For now it only takes its payload; the consolation reward and the retry arrive with the result
// screens.
#include <memory>

#include "game/session/RewardData.h"
#include "shell/ScenesManager/Controller.h"

class LoseSceneController : public Kestrelway::ScenesManager::Controller {
public:
    std::string SceneName() const override { return "LoseScene"; }
    void OnActive(const std::any& data) override;
    const std::shared_ptr<RewardData>& GetRewardData() const { return _rewardData; }

private:
    std::shared_ptr<RewardData> _rewardData;
};

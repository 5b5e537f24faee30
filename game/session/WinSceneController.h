#pragma once
// The win screen, added on top of the play scene with the session's RewardData.
//
// For now it only takes its payload; counting up the reward, the rewarded multiplier and the next
// stage arrive with the result screens.
#include <memory>

#include "game/session/RewardData.h"
#include "shell/ScenesManager/Controller.h"

class WinSceneController : public Kestrelway::ScenesManager::Controller {
public:
    std::string SceneName() const override { return "WinScene"; }
    void OnActive(const std::any& data) override;
    const std::shared_ptr<RewardData>& GetRewardData() const { return _rewardData; }

private:
    std::shared_ptr<RewardData> _rewardData;
};

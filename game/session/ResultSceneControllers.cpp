/*
 * Keeps the reward passed in on activation for the win and lose screens.
 */
#include "game/session/LoseSceneController.h"
#include "game/session/WinSceneController.h"

namespace {
std::shared_ptr<RewardData> RewardOf(const std::any& data) {
    // Pointer any_cast yields null for empty or mismatched data instead of throwing.
    if (const auto* reward = std::any_cast<std::shared_ptr<RewardData>>(&data)) return *reward;
    return nullptr;
}
}  // namespace

void WinSceneController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    _rewardData = RewardOf(data);
}

void LoseSceneController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    _rewardData = RewardOf(data);
}

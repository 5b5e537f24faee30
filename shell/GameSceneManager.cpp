#include "shell/GameSceneManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/tween/DOTween.h"
#include "shell/LoadingController.h"
#include "shell/ScenesManager/Manager.h"

using Kestrelway::ScenesManager::Manager;

namespace {
constexpr int kPollMilliseconds = 20;
constexpr int kSettleMilliseconds = 50;
// A loading scene that never comes (its scene failed to build) must not leave the player on
// whatever was showing: the play scene is loaded without it then.
constexpr double kLoadingSceneLimitSeconds = 5.0;
}  // namespace

void GameSceneManager::LoadGamePlayScene(const std::any& /*data*/) {
    // Unused assets would be unloaded here; resources are released with the scenes that hold
    // them, and the engine has nothing more to give back yet.
    DOTween::KillAll(false);
    Manager::Load(LoadingController::LOADING_SCENE_NAME);
    LoadPlaySceneAsync();
}

void GameSceneManager::LoadPlaySceneAsync() {
    Routines::StartDetached(Co_LoadPlaySceneAsync());
}

Coroutine GameSceneManager::Co_LoadPlaySceneAsync() {
    // The loading scene of an earlier hand-over reads as missing once its scene is gone.
    const double start = Time::realtimeSinceStartupAsDouble();
    while (LoadingController::Instance() == nullptr) {
        if (Time::realtimeSinceStartupAsDouble() - start >= kLoadingSceneLimitSeconds) {
            Debug::LogError(
                "The loading scene did not open in 5 s; loading the play scene without it");
            break;
        }
        co_await Delay(kPollMilliseconds);
    }
    co_await Delay(kSettleMilliseconds);
    Manager::LoadAsync(GAMEPLAY_SCENE, {}, {}, {}, 0);
}

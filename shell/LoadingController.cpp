/*
 * Publishes the controller through BootInstance when its scene becomes active and withdraws it on
 * destruction.
 */
#include "shell/LoadingController.h"

#include "platform/core/Debug.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/BootInstance.h"

using Kestrelway::ScenesManager::Manager;

LoadingController* LoadingController::Instance() {
    return BootInstance<LoadingController>::Get();
}

void LoadingController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    // A repeated activation of the live controller itself passes this test and is simply set
    // again.
    if (LoadingController* live = Instance(); live != nullptr && live != this) {
        BootInstance<LoadingController>::Clear(live);
        Manager::Close(this);
        return;
    }
    Debug::Log("Set Loading Instance");
    // From here the polling loop in GameSceneManager can see the scene.
    BootInstance<LoadingController>::Set(this);
}

void LoadingController::OnDestroy() {
    BootInstance<LoadingController>::Clear(this);
}

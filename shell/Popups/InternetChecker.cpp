#include "shell/Popups/InternetChecker.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "services/analytics/RemoteConfigController.h"
#include "shell/Popups/NoInternetController.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/BootInstance.h"

using Kestrelway::ScenesManager::Manager;

namespace {

// The development key that switches the network stand-in.
constexpr KeyCode kNetworkKey = KeyCode::N;
// Sums of 0.02 in floats land a rounding either side of the check's time; half a frame's step of
// slack keeps the checks on frames 125, 150, 175, ...
constexpr float kSlack = InternetChecker::kFrameStep * 0.5f;

}  // namespace

InternetChecker* InternetChecker::Instance() {
    return BootInstance<InternetChecker>::Get();
}

InternetChecker* InternetChecker::Create() {
    if (InternetChecker* live = Instance()) return live;
    return GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
}

void InternetChecker::Awake() {
    // A second watcher's object goes at the end of the frame; until then it does nothing.
    if (!BootInstance<InternetChecker>::ClaimPersistent(this)) SetEnabled(false);
}

void InternetChecker::Start() {
    _isRequiredInternet = RemoteConfigController::GetIsRequiredInternet();
}

void InternetChecker::OnDestroy() {
    BootInstance<InternetChecker>::Clear(this);
}

void InternetChecker::Update() {
    if (Application::isDevelopmentBuild() && Input::GetKeyDown(kNetworkKey))
        Application::SetNetworkOffline(!Application::networkOffline());
    if (!_isRequiredInternet) {
        ClosePopUp();
        return;
    }
    _checkingTime += kFrameStep;
    if (_checkingTime + kSlack >= _startUpTime + _checkInterval) {
        CheckInternet();
        _checkingTime = _startUpTime;
    }
}

void InternetChecker::CheckInternet() {
    if (Application::internetReachability() != NetworkReachability::NotReachable) {
        ClosePopUp();
    } else {
        OpenPopUp();
    }
}

void InternetChecker::OpenPopUp() {
    if (_isPopUpOpened) return;
    _isPopUpOpened = true;
    // The popup freezes the game when it opens.
    Manager::Add(NoInternetController::NOINTERNET_SCENE_NAME);
}

void InternetChecker::ClosePopUp() {
    if (!_isPopUpOpened) return;
    _isPopUpOpened = false;
    if (NoInternetController* popup = NoInternetController::Instance()) Manager::Close(popup);
    Time::SetTimeScale(1.0f);
}

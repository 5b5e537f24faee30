#include "shell/Popups/PolicyController.h"

#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "shell/ScenesManager/Manager.h"

void PolicyController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    Time::SetTimeScale(0.0f);
    Debug::Log("SHOW POLICY SCENE");
}

void PolicyController::AcceptPolicy() {
    if (_accepted) return;  // a second tap while the popup goes
    _accepted = true;
    Time::SetTimeScale(1.0f);
    PlayerPrefs::SetInt(RemoteConfigController::PREF_ACCEPT_POLICY, 1);
    // Stored now, not at the end of the frame: the player must never be asked twice.
    PlayerPrefs::Save();
    RemoteConfigController::TurnOffPolicty();
    Kestrelway::ScenesManager::Manager::Close(this);
}

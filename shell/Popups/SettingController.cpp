/*
 * Runs the settings popup on three flags that are loaded from the game's record, flipped by taps
 * and written back. OnActive binds the buttons, takes over the stored switches and sets the icons.
 * Each switch handler changes its own flag and leaves the rest to Apply, and both ways out of a
 * working popup meet in OnCloseButton. The functions of the record are shared by every instance
 * and tested before each call, since the game may have set none.
 */
#include "shell/Popups/SettingController.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "shell/Audio/AudioManager.h"
#include "shell/Popups/PolicyController.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/SceneRefs.h"

using Kestrelway::ScenesManager::Manager;

namespace {

// A local static is built at the first call, so the record can be set or read at any point of
// start-up.
SettingController::SettingsRecord& Record() {
    static SettingController::SettingsRecord record;
    return record;
}

}  // namespace

void SettingController::SetSettingsRecord(SettingsRecord record) {
    Record() = std::move(record);
}

void SettingController::Awake() {
    // Must come before Controller::Awake, which runs OnActive before it returns; OnActive already
    // reads the outcome through enabled().
    CheckSceneRefs(*this, "SettingController",
                   {SCENE_REF(_closeButton), SCENE_REF(_musicButton), SCENE_REF(_soundButton),
                    SCENE_REF(_vibrationButton), SCENE_REF(_musicOffIcon), SCENE_REF(_soundOffIcon),
                    SCENE_REF(_vibrationOffIcon)});
    // The scene stack hears of the scene either way, so that it never waits for it.
    Controller::Awake();
}

void SettingController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    // Logged ahead of the enabled test, so a popup with missing references still counts the tap.
    FirebaseManager::LogEvent(FirebaseEventNames::Home_Btn_Setting_Tap);
    // A popup missing a reference said so when it woke and stays disabled.
    if (!enabled()) return;
    _closeButton->onClick += Callback<>(this, &SettingController::OnCloseButton);
    _soundButton->onClick += Callback<>(this, &SettingController::OnSoundButton);
    _musicButton->onClick += Callback<>(this, &SettingController::OnMusicButton);
    _vibrationButton->onClick += Callback<>(this, &SettingController::OnVibrationButton);
    // With no load function the flags keep their defaults, all on.
    if (const SettingsRecord& record = Record(); record.load) {
        const SettingSwitches stored = record.load();
        _isMusicOn = stored.IsMusicOn;
        _isSoundOn = stored.IsSoundOn;
        _isVibrationOn = stored.IsVibrationOn;
    }
    ShowIcons();
}

void SettingController::OpenPolicy() {
    // The policy scene goes on top while this popup stays in the stack; it gets OnReFocus once the
    // policy has closed.
    Manager::Add(PolicyController::POLICY_SCENE_NAME);
}

void SettingController::OnMusicButton() {
    _isMusicOn = !_isMusicOn;
    Apply();
}

void SettingController::OnSoundButton() {
    _isSoundOn = !_isSoundOn;
    FirebaseManager::LogEvent(_isSoundOn ? FirebaseEventNames::GameSetting_Sound_On
                                         : FirebaseEventNames::GameSetting_Sound_Off);
    Apply();
}

void SettingController::OnVibrationButton() {
    _isVibrationOn = !_isVibrationOn;
    FirebaseManager::LogEvent(_isVibrationOn ? FirebaseEventNames::GameSetting_Vibe_On
                                             : FirebaseEventNames::GameSetting_Vibe_Off);
    Apply();
}

void SettingController::Apply() {
    ShowIcons();
    const SettingsRecord& record = Record();
    // The order follows SettingSwitches: music, sound, vibration. Turning the sound off with all
    // three on writes {true, false, true}.
    if (record.write) record.write({_isMusicOn, _isSoundOn, _isVibrationOn});
    if (record.changed) record.changed();
    Kestrelway::Audio::AudioManager::PlayButtonTapSfx();
}

void SettingController::ShowIcons() {
    _musicOffIcon->SetActive(!_isMusicOn);
    _soundOffIcon->SetActive(!_isSoundOn);
    _vibrationOffIcon->SetActive(!_isVibrationOn);
}

void SettingController::OnCloseButton() {
    // The popup takes a moment to go: a second tap on the way closes nothing more.
    if (_closing) return;
    _closing = true;
    if (const SettingsRecord& record = Record(); record.save) record.save();
    Manager::Close(this);
}

void SettingController::OnKeyBack() {
    // The back key leaves the popup as its close button does, the switches kept.
    if (!enabled()) {
        // A disabled popup loaded no switches, so it closes through the base class without saving
        // the record.
        Controller::OnKeyBack();
        return;
    }
    OnCloseButton();
}

#pragma once
// The settings popup: music, sound and vibration switches, each showing its "off" icon while it
// is off, a link to the privacy policy and a close button. Opening it logs the settings button's
// tap.
//
// A switch flips its flag, logs the change of sound or vibration (music logs nothing), writes the
// flags into the settings record held in memory, tells the game that the settings changed (its
// sound manager reads the record again) and only then plays the button tap, so that switching the
// sound off is silent and switching it on is heard. Closing, by the button or the back key, stores
// the record first.
//
// The record and the event are the game's, which the shell cannot reach: the game hands over its
// access when it registers its scenes (SetSettingsRecord), as it hands the remote configuration its
// policy opener. Without it the popup works on its own flags and stores nothing.
#include <any>
#include <functional>
#include <string>

#include "shell/ScenesManager/Controller.h"

class Button;
class GameObject;

// The three switches of the settings record.
struct SettingSwitches {
    bool IsMusicOn = true;
    bool IsSoundOn = true;
    bool IsVibrationOn = true;
};

class SettingController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* SETTING_SCENE_NAME = "Setting";

    struct SettingsRecord {
        // Reads the stored record into memory and answers its switches.
        std::function<SettingSwitches()> load;
        // Writes the switches into the record held in memory.
        std::function<void(const SettingSwitches&)> write;
        // Stores the record held in memory.
        std::function<void()> save;
        // Tells the game's listeners that the settings changed.
        std::function<void()> changed;
    };
    // Kept across boots, as the registered scenes are.
    static void SetSettingsRecord(SettingsRecord record);

    // Set in the scene.
    Ref<Button> _closeButton;
    Ref<Button> _musicButton, _soundButton, _vibrationButton;
    Ref<GameObject> _musicOffIcon, _soundOffIcon, _vibrationOffIcon;

    void Awake() override;
    std::string SceneName() const override { return SETTING_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override;

    // Bound to the privacy-policy link in the scene.
    void OpenPolicy();

    bool IsMusicOn() const { return _isMusicOn; }
    bool IsSoundOn() const { return _isSoundOn; }
    bool IsVibrationOn() const { return _isVibrationOn; }

private:
    void OnMusicButton();
    void OnSoundButton();
    void OnVibrationButton();
    void OnCloseButton();
    void ShowIcons();
    // Writes the flags, tells the game and plays the tap: the tail of every switch.
    void Apply();

    bool _isMusicOn = true;
    bool _isSoundOn = true;
    bool _isVibrationOn = true;
    bool _closing = false;
};

/*
 * Init finds the toggle, applies its present state and subscribes the swap of the two objects;
 * Start adds the sound separately.
 */
#include "shell/Components/ToggleActiveObject.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"
#include "shell/Audio/AudioManager.h"
#include "utils/SceneRefs.h"

void ToggleActiveObject::Awake() {
    if (!CheckSceneRefs(*this, "ToggleActiveObject", {SCENE_REF(onObject), SCENE_REF(offObject)}))
        return;
    Init();
}

void ToggleActiveObject::Init() {
    // Awake and SetInteractable both come through here; the flag keeps OnToggle from being
    // subscribed twice.
    if (isInit) return;
    isInit = true;
    toggle = GetComponent<Toggle>();
    if (Toggle* found = toggle.Get()) {
        // Applied by hand because the subscription below reports only later changes.
        OnToggle(found->isOn());
        found->onValueChanged += Callback<bool>(this, &ToggleActiveObject::OnToggle);
    }
}

void ToggleActiveObject::Start() {
    // Subscribed later than OnToggle, so setting the initial state makes no sound.
    if (Toggle* found = toggle.Get())
        found->onValueChanged += Callback<bool>(this, &ToggleActiveObject::PlayAudio);
}

void ToggleActiveObject::OnToggle(bool value) {
    onObject->SetActive(value);
    offObject->SetActive(!value);
}

void ToggleActiveObject::SetInteractable(bool active) {
    Init();
    if (Toggle* found = toggle.Get()) found->SetInteractable(active);
}

void ToggleActiveObject::PlayAudio(bool /*toggle*/) {
    Kestrelway::Audio::AudioManager::PlayButtonTapSfx();
}

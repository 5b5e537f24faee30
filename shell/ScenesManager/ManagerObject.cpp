/*
 * Drives the fades, the shield and the back key through one state, m_State. A faded main load runs
 * through SHIELD_FADE_OUT, SCENE_LOADING, SHIELD_FADE_IN and SHIELD_OFF, with Manager called back
 * at the end of each fade. Added scenes use just SHIELD_ON and SHIELD_OFF, and those calls cannot
 * disturb a fade that is under way.
 */
#include "shell/ScenesManager/ManagerObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/SceneTransitionShield.h"

namespace Kestrelway::ScenesManager {

void ManagerObject::Awake() {
    ::Object::DontDestroyOnLoad(gameObject());
    if (createPersistentEventSystem) {
        ::GameObject* events = ::Object::Instantiate(
            Resources::Load(std::string(Manager::resourcePath) + "/PersistentEventSystem"));
        if (events != nullptr) ::Object::DontDestroyOnLoad(events);
    }
}

void ManagerObject::SetShieldActive(bool active) {
    // The flag is kept even when there is no shield object to switch.
    m_ShieldActive = active;
    if (::GameObject* shield = m_Shield.Get()) shield->SetActive(active);
}

::Camera* ManagerObject::UICamera() const {
    return m_UiCamera.Get();
}

void ManagerObject::FadeOutScene() {
    if (Manager::SceneFadeDuration() != 0.0f) {
        SetShieldActive(true);
        if (SceneTransitionShield* curtain = sceneTransitionShield.Get()) curtain->Show();
        m_State = State::SHIELD_FADE_OUT;
        StartCoroutine(Co_WaitThen(Manager::SceneFadeDuration(), true));
    } else {
        // With a duration of 0 Manager::OnFadedOut runs inside this call, not a moment later.
        OnFadedOut();
    }
}

void ManagerObject::FadeInScene() {
    if (Manager::SceneFadeDuration() != 0.0f) {
        SetShieldActive(true);
        if (SceneTransitionShield* curtain = sceneTransitionShield.Get()) curtain->Hide();
        m_State = State::SHIELD_FADE_IN;
        StartCoroutine(Co_WaitThen(Manager::SceneFadeDuration(), false));
    } else {
        ShieldOff();
    }
}

Coroutine ManagerObject::Co_WaitThen(float seconds, bool fadeOut) {
    // Real time: a frozen game still fades.
    co_await WaitForSecondsRealtime(seconds);
    if (fadeOut) {
        OnFadedOut();
    } else {
        OnFadedIn();
    }
}

void ManagerObject::OnFadedOut() {
    m_State = State::SCENE_LOADING;
    Manager::OnFadedOut();
}

void ManagerObject::OnFadedIn() {
    // The shield is lowered before Manager hears of it, so a main scene that adds a popup from
    // OnShown finds SHIELD_OFF and ShieldOn takes effect.
    m_State = State::SHIELD_OFF;
    SetShieldActive(false);
    Manager::OnFadedIn();
}

void ManagerObject::ShieldOn() {
    // During a fade or a load the shield belongs to the transition and the request is dropped.
    if (m_State != State::SHIELD_OFF) return;
    m_State = State::SHIELD_ON;
    SetShieldActive(true);
}

void ManagerObject::ShieldOff() {
    // Undoes ShieldOn and nothing else: a popup that finishes opening in the middle of a fade
    // leaves the shield up.
    if (m_State != State::SHIELD_ON) return;
    m_State = State::SHIELD_OFF;
    SetShieldActive(false);
}

void ManagerObject::ToggleBackgroundCamera(bool active) {
    if (::GameObject* camera = m_BgCamera.Get()) camera->SetActive(active);
}

void ManagerObject::Update() {
    // A back key pressed while scenes change is dropped, not saved for later.
    if (!Input::GetKeyDown(KeyCode::Escape) || ShieldActive()) return;
    if (Controller* top = Manager::TopController()) top->OnKeyBack();
}

}  // namespace Kestrelway::ScenesManager

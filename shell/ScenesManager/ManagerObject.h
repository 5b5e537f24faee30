/*
 * Declares the component on the root of the ManagerObject template. The template adds it first,
 * then builds the shield, curtain and cameras as children and stores them in its references, so
 * those are filled in only after AddComponent has returned.
 */
#pragma once
// The scene stack's persistent companion: the input shield over all scenes, the fade curtain, the
// UI and background cameras, and the back key.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class Camera;

namespace Kestrelway::ScenesManager {

class SceneTransitionShield;

class ManagerObject : public ::Component {
public:
    enum class State {
        SHIELD_OFF = 0,
        SHIELD_ON = 1,
        SHIELD_FADE_IN = 2,
        SHIELD_FADE_OUT = 3,
        SCENE_LOADING = 4
    };

    bool m_ShieldActive = false;
    State m_State = State::SHIELD_OFF;
    Ref<::GameObject> m_Shield;
    // Sits on the curtain image's own object, which the template leaves inactive; its Show
    // switches that object on.
    Ref<SceneTransitionShield> sceneTransitionShield;
    Ref<::GameObject> m_BgCamera;
    Ref<::Camera> m_UiCamera;
    int _layerSortOrderAddedEachCanvas = 10;
    bool createPersistentEventSystem = true;

    bool ShieldActive() const { return m_ShieldActive; }
    void SetShieldActive(bool active);
    int LayerSortOrderAddedEachCanvas() const { return _layerSortOrderAddedEachCanvas; }
    ::Camera* UICamera() const;
    State GetState() const { return m_State; }

    void FadeOutScene();
    void FadeInScene();
    void OnFadedOut();
    void OnFadedIn();
    void ShieldOn();
    void ShieldOff();
    void ToggleBackgroundCamera(bool active);

    void Awake() override;
    void Update() override;

private:
    // Both parameters are taken by value, so the routine keeps its own copies while it is
    // suspended.
    Coroutine Co_WaitThen(float seconds, bool fadeOut);
};

}  // namespace Kestrelway::ScenesManager

/*
 * Fades the curtain image between two fixed colours, with one tween at a time. Show and Hide both
 * kill the running tween and jump to their own start colour, so a request made halfway through the
 * other does not continue from the current shade.
 */
#include "shell/ScenesManager/SceneTransitionShield.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "shell/ScenesManager/Manager.h"

namespace Kestrelway::ScenesManager {

void SceneTransitionShield::Awake() {
    Init();
}

void SceneTransitionShield::Init() {
    if (initialized) return;
    m_Image = GetComponent<::Image>();
    initialized = true;
}

void SceneTransitionShield::Show() {
    Init();
    gameObject()->SetActive(true);
    ::Image* image = m_Image.Get();
    if (image == nullptr) return;
    // Also drops a running Hide's completion callback, which would otherwise switch the curtain
    // off during this fade.
    DOTween::Kill(image);
    image->SetColor(startColor);
    DOColor(image, endColor, Manager::SceneFadeDuration()).SetUpdate(true);
}

void SceneTransitionShield::Hide() {
    Init();
    ::Image* image = m_Image.Get();
    if (image == nullptr) return;
    DOTween::Kill(image);
    image->SetColor(endColor);
    // The tween can outlive the object, so the callback holds a Ref and checks it instead of
    // keeping a raw pointer.
    Ref<::GameObject> curtain(gameObject());
    DOColor(image, startColor, Manager::SceneFadeDuration())
        .SetUpdate(true)
        .OnComplete(Callback<>([curtain] {
            if (::GameObject* go = curtain.Get()) go->SetActive(false);
        }));
}

}  // namespace Kestrelway::ScenesManager

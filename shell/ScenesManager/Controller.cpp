/*
 * Carries a scene through its life by passing each stage to Manager and waiting to be called back.
 * Awake reports the scene, whereupon Manager calls SetupCanvas, CreateShield and OnActive, then
 * Show for an added scene. Show and Hide play the scene's animation if it has one and report to
 * Manager when it ends, or at once without one.
 */
#include "shell/ScenesManager/Controller.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/ManagerObject.h"
#include "shell/ScenesManager/SceneAnimation.h"

namespace Kestrelway::ScenesManager {

::Canvas* Controller::Canvas() const {
    return canvases.empty() ? nullptr : canvases.front().Get();
}

void Controller::SetCanvas(::Canvas* canvas) {
    if (canvases.empty()) {
        canvases.emplace_back(canvas);
    } else {
        canvases.front() = canvas;
    }
}

::Camera* Controller::Camera() const {
    return m_Camera.Get();
}

void Controller::Awake() {
    // Everything up to OnActive happens inside this call, so an override must finish its own
    // preparation before calling the base.
    Manager::OnSceneLoaded(this);
}

void Controller::OnActive(const std::any& /*data*/) {}

void Controller::Show() {
    if (SceneAnimation* animation = sceneAnimation.Get()) {
        // The animation may outlast the controller; the Ref then reads null and the callback does
        // nothing, where a bare pointer would dangle.
        Ref<Controller> self(this);
        animation->Show([self] {
            if (Controller* c = self.Get()) c->OnShowAnimationEnd();
        });
    } else {
        Manager::OnShown(this);
    }
}

void Controller::OnHidden() {}
void Controller::OnShown() {}
void Controller::OnKeyBack() {
    Manager::Close(this);
}
void Controller::OnReFocus() {}

void Controller::OnValidate() {
    if (sceneAnimation) return;
    if (SceneAnimation* found = GetComponentInChildren<SceneAnimation>(true)) {
        sceneAnimation = found;
        Debug::Log("Auto assign SceneAnimation '" + found->gameObject()->name() + "' to '" +
                   gameObject()->name() + "'");
    }
}

void Controller::Hide() {
    if (SceneAnimation* animation = sceneAnimation.Get()) {
        Ref<Controller> self(this);
        animation->Hide([self] {
            if (Controller* c = self.Get()) c->OnHideAnimationEnd();
        });
    } else {
        // Without an animation the whole of Manager::OnHidden, the unload request included, runs
        // before Hide returns.
        Manager::OnHidden(this);
    }
    if (SceneAnimation* shield = m_Shield.Get()) shield->Hide(nullptr);
}

void Controller::OnShowAnimationEnd() {
    Manager::OnShown(this);
}
void Controller::OnHideAnimationEnd() {
    Manager::OnHidden(this);
}

void Controller::SetupCanvas(int sortingOrder) {
    if (canvases.empty()) {
        for (::Canvas* c : GetComponentsInChildren<::Canvas>(true))
            canvases.emplace_back(c);
    }
    ManagerObject* companion = Manager::Companion();
    for (const Ref<::Canvas>& ref : canvases) {
        ::Canvas* canvas = ref.Get();
        // A canvas that already has a camera keeps both its camera and its order.
        if (canvas == nullptr || canvas->hasWorldCamera()) continue;
        // Zero counts as not set: with a sortingOrder of 20, a canvas at 0 moves to 20 while one
        // at 5 stays at 5.
        if (canvas->sortingOrder() == 0) canvas->SetSortingOrder(sortingOrder);
        if (companion != nullptr) canvas->SetWorldCamera(companion->UICamera());
    }
}

void Controller::CreateShield() {
    ::Canvas* canvas = Canvas();
    // Reads the order that SetupCanvas may just have assigned, so it has to run after it.
    if (canvas == nullptr || canvas->sortingOrder() <= 0) return;  // main scenes get no backdrop
    if (SceneAnimation* shield = m_Shield.Get()) {
        shield->Show(nullptr);
        return;
    }
    // A dim backdrop drawn behind the scene's own content, two units beyond each edge.
    ::GameObject* backdrop = ::GameObject::Create("Shield");
    backdrop->SetLayer(LayerMask::NameToLayer("UI"));
    auto* rect = backdrop->AddComponent<RectTransform>();
    backdrop->AddComponent<Image>()->SetColor(Manager::ShieldColor);
    backdrop->transform()->SetParent(canvas->transform(), false);
    // Siblings draw in order, so the first one lies beneath the others.
    backdrop->transform()->SetAsFirstSibling();
    backdrop->transform()->SetLocalScale(Vector3(1.0f));
    Vector3 local = backdrop->transform()->localPosition();
    local.z = 0.0f;
    backdrop->transform()->SetLocalPosition(local);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    // The anchors span the canvas and the offsets widen it: a canvas of 1080 by 1920 gets a
    // backdrop of 1084 by 1924.
    rect->SetOffsetMax({2.0f, 2.0f});
    rect->SetOffsetMin({-2.0f, -2.0f});
}

}  // namespace Kestrelway::ScenesManager

/*
 * Builds the scene stack's persistent objects in code and registers the builders under resource
 * paths. The manager root gets its component first, then two cameras and two overlay canvases as
 * children, each stored in the component's fields. Layering rests on numbers that must keep their
 * order: camera depths -100 and 100 enclose the scenes' cameras, and canvas orders 30000 and 30001
 * put the curtain over the shield. A scene canvas stays below both only while its order is under
 * 30000.
 */
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/ManagerObject.h"
#include "shell/ScenesManager/SceneTransitionShield.h"

namespace Kestrelway::ScenesManager {

namespace {

// A full-screen canvas of its own, above every scene's canvases.
::GameObject* OverlayCanvas(const char* name, int sortingOrder, ::Transform* parent) {
    ::GameObject* go = ::GameObject::Create(name);
    // The UI camera's culling mask picks out this layer alone.
    go->SetLayer(LayerMask::NameToLayer("UI"));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<CanvasScaler>();
    // False keeps the local values as they are instead of recomputing them to preserve the world
    // position.
    go->transform()->SetParent(parent, false);
    return go;
}

::GameObject* FullScreenImage(const char* name, Color color, ::Transform* parent) {
    ::GameObject* go = ::GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer("UI"));
    auto* rect = go->AddComponent<RectTransform>();
    go->AddComponent<Image>()->SetColor(color);
    go->transform()->SetParent(parent, false);
    // Anchors on the parent's opposite corners with zero offsets stretch the image over the whole
    // parent at any resolution. Offsets are measured from the anchors, so the anchors are set
    // first.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    return go;
}

::GameObject* BuildManagerObject() {
    ::GameObject* root = ::GameObject::Create("ManagerObject");
    auto* companion = root->AddComponent<ManagerObject>();

    // Behind everything: clears the screen when the main scene renders no world of its own.
    ::GameObject* background = ::GameObject::Create("BackgroundCamera");
    background->transform()->SetParent(root->transform(), false);
    auto* bgCamera = background->AddComponent<::Camera>();
    bgCamera->SetClearFlags(CameraClearFlags::SolidColor);
    bgCamera->SetBackgroundColor(Color::black());
    // Cameras render in ascending depth, so this one clears the screen before any camera with a
    // depth above -100 draws.
    bgCamera->SetDepth(-100.0f);
    // An empty mask draws no layer: the camera only clears.
    bgCamera->SetCullingMask(0);
    companion->m_BgCamera = background;

    ::GameObject* ui = ::GameObject::Create("UICamera");
    ui->transform()->SetParent(root->transform(), false);
    auto* uiCamera = ui->AddComponent<::Camera>();
    // Clears depth but keeps the colours already drawn, so the interface lands on top of the
    // scene's picture instead of replacing it.
    uiCamera->SetClearFlags(CameraClearFlags::Depth);
    uiCamera->SetOrthographic(true);
    uiCamera->SetDepth(100.0f);
    // The mask wants a bit, while NameToLayer gives an index: index 5 would become 1 << 5 = 32.
    uiCamera->SetCullingMask(1 << LayerMask::NameToLayer("UI"));
    companion->m_UiCamera = uiCamera;

    // The input shield: invisible, over every scene, catching the pointer while on.
    ::GameObject* shieldCanvas = OverlayCanvas("ShieldCanvas", 30000, root->transform());
    ::GameObject* shield = FullScreenImage("Shield", Color::clear(), shieldCanvas->transform());
    // Off at first, because even a fully transparent image catches the pointer while it is active.
    shield->SetActive(false);
    companion->m_Shield = shield;

    // The fade curtain, above the shield.
    ::GameObject* curtainCanvas = OverlayCanvas("CurtainCanvas", 30001, root->transform());
    ::GameObject* curtain = FullScreenImage("Curtain", Color::clear(), curtainCanvas->transform());
    // FullScreenImage has already added the Image that this component looks up on its own object.
    companion->sceneTransitionShield = curtain->AddComponent<SceneTransitionShield>();
    curtain->SetActive(false);
    return root;
}

::GameObject* BuildPersistentEventSystem() {
    ::GameObject* go = ::GameObject::Create("PersistentEventSystem");
    go->AddComponent<EventSystem>();
    return go;
}

}  // namespace

void RegisterScenesManagerTemplates() {
    // Hands over the builder functions, not finished objects; the path strings are the keys and
    // must match those used for loading.
    Resources::RegisterTemplate("ScenesManager/ManagerObject", &BuildManagerObject);
    Resources::RegisterTemplate("ScenesManager/PersistentEventSystem", &BuildPersistentEventSystem);
}

}  // namespace Kestrelway::ScenesManager

#include "game/session/GameScenes.h"

#include "game/crowd/CharacterController.h"
#include "game/crowd/InputManager.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/level/RoadMaterial.h"
#include "game/level/ThemeSetUpController.h"
#include "game/level/ThemeTemplates.h"
#include "game/session/GameConstants.h"
#include "game/session/LoseSceneController.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/WinSceneController.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasScaler.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/LayerMask.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"
#include "platform/Scene.h"
#include "platform/SplineFollower.h"
#include "services/ads/AdsManager.h"
#include "shell/ScenesManager/Manager.h"

namespace {

// A screen-space canvas under `parent`, scaled to the 1080 x 1920 reference.
Canvas* AddCanvas(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer("UI"));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    go->transform()->SetParent(parent->transform(), false);
    return canvas;
}

template <class C>
GameObject* Child(GameObject* parent, const char* name, C** out) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    *out = go->AddComponent<C>();
    return go;
}

void BuildGamePlayScene(Scene) {
    GameObject* root = GameObject::Create("PlaySceneController");
    auto* session = root->AddComponent<PlaySceneController>();
    Canvas* canvas = AddCanvas(root, "PlaySceneCanvas");
    session->SetCanvas(canvas);

    // The theme's tint over the whole view, under the interface, letting touches through.
    GameObject* fog = GameObject::Create("CameraFogEffect");
    fog->SetLayer(LayerMask::NameToLayer("UI"));
    auto* fogRect = fog->AddComponent<RectTransform>();
    auto* fogImage = fog->AddComponent<Image>();
    fogImage->SetRaycastTarget(false);
    fog->transform()->SetParent(canvas->transform(), false);
    fog->transform()->SetAsFirstSibling();
    fogRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fogRect->SetSizeDelta({0.0f, 0.0f});

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);  // the theme's sky colour shows
    cameraObject->transform()->SetPosition({0.0f, 12.0f, -14.0f});
    cameraObject->transform()->SetEulerAngles({35.0f, 0.0f, 0.0f});
    session->m_Camera = camera;

    LevelMaker* maker = nullptr;
    Child(root, "LevelMaker", &maker);
    ThemeSetUpController* theme = nullptr;
    Child(root, "ThemeSetUp", &theme);
    InputManager* input = nullptr;
    Child(root, "InputManager", &input);
    PlayerData* playerData = nullptr;
    Child(root, "PlayerData", &playerData);

    // The player's crowd stands at the start of the road.
    GameObject* player = GameObject::Create("Player");
    player->SetTag(GameConstants::PLAYER_TAG);
    player->SetLayer(GameConstants::PLAYER_MAIN_LAYER);
    auto* crowd = player->AddComponent<CharacterController>();
    // Carries the crowd along the road; the level builder hands it the road's spline.
    player->AddComponent<SplineFollower>();

    theme->_mainRoadMaterial = RoadMaterial();
    theme->_cameraFogEffect = fogImage;
    // The theme colours the fog; its reach belongs to the scene.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(60.0f);
    RenderSettings::SetFogEndDistance(250.0f);

    session->_levelMaker = maker;
    session->_themeMaker = theme;
    session->_inputManager = input;
    session->_characterController = crowd;
    session->_playerData = playerData;
}

template <class ControllerType>
void BuildResultScene(const char* rootName) {
    GameObject* root = GameObject::Create(rootName);
    auto* controller = root->AddComponent<ControllerType>();
    controller->SetCanvas(AddCanvas(root, "Canvas"));
}

}  // namespace

void RegisterGameScenes() {
    Kestrelway::ScenesManager::RegisterScenesManagerTemplates();
    RegisterLevelTemplates();
    RegisterThemeTemplates();
    RegisterAdsManagerTemplate();
    SceneManager::RegisterScene(PlaySceneController::GAMEPLAY_SCENE, &BuildGamePlayScene);
    SceneManager::RegisterScene(
        "WinScene", [](Scene) { BuildResultScene<WinSceneController>("WinSceneController"); });
    SceneManager::RegisterScene(
        "LoseScene", [](Scene) { BuildResultScene<LoseSceneController>("LoseSceneController"); });
}

#include "game/session/GameScenes.h"

#include <utility>

#include "game/art/UiKit.h"
#include "game/audio/SoundTemplates.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CameraController.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/InputManager.h"
#include "game/crowd/PlayerCameraController.h"
#include "game/crowd/PoolController.h"
#include "game/editor/LevelEditorArt.h"
#include "game/editor/LevelEditorController.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/level/RoadMaterial.h"
#include "game/level/ThemeSetUpController.h"
#include "game/level/ThemeTemplates.h"
#include "game/session/GameConstants.h"
#include "game/session/GameEventsManager.h"
#include "game/session/LoseSceneController.h"
#include "game/session/OverlayArt.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlaySceneUiArt.h"
#include "game/session/PlayerData.h"
#include "game/session/PopupArt.h"
#include "game/session/ResultScreensArt.h"
#include "game/session/SaveManager.h"
#include "game/session/WinSceneController.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "game/startup/MainController.h"
#include "game/startup/ServiceObjects.h"
#include "game/startup/SplashArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/RemoteConfigController.h"
#include "services/analytics/TrackingManager.h"
#include "shell/Audio/AudioManager.h"
#include "shell/LoadingController.h"
#include "shell/Popups/PolicyController.h"
#include "shell/Popups/SettingController.h"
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

// Crowd tuning (the reasons are in assets/README.md, "Crowd tuning").
constexpr float kCrowdForwardSpeed = 13.0f;
constexpr float kCrowdHorizontalSpeed = 1.6f;
constexpr float kCrowdTimePerAttack = 0.6f;
constexpr int kTestKeyAddingStickman = 25;

// Made in advance, over the first frames of a level, so that the first gate or volley finds its
// objects waiting: (template, how many, how many a frame).
struct Preload {
    const char* path;
    int amount;
    int perFrame;
};
constexpr Preload kPreloads[] = {
    {CrowdTemplates::STICKMAN, 300, 100},
    {CrowdTemplates::ARROW, 100, 100},
    {CrowdTemplates::ENEMY_ARROW, 100, 100},
    {CrowdTemplates::UNIT_DEATH_EFFECT, 50, 50},
    {CrowdTemplates::ENEMY_UNIT_DEATH_EFFECT, 50, 50},
};

void AddPoolController(GameObject* parent) {
    PoolController* pools = nullptr;
    Child(parent, "PoolController", &pools);
    for (const Preload& preload : kPreloads) {
        Pool* pool = PoolManager::GetPool(Resources::Load(preload.path));
        if (pool == nullptr) continue;  // the pool manager said why
        pools->_preloadPools.push_back({pool, preload.amount, preload.perFrame});
    }
}

// The camera rig: behind and above the crowd looking down the road while running; in the menu
// closer and lower, just behind the crowd, looking down the road it is about to run.
constexpr float kCameraBlendTime = 1.0f;
constexpr Vector3 kGameplayCameraOffset{0.0f, 9.0f, -12.0f};
constexpr Vector3 kGameplayCameraLookAhead{0.0f, 0.0f, 6.5f};
constexpr Vector3 kMenuCameraOffset{0.0f, 3.6f, -5.5f};
constexpr Vector3 kMenuCameraLookAt{0.0f, 1.6f, 3.0f};
constexpr float kCameraFieldOfView = 60.0f;

// A toon material whose highlight and shadow stay in the colour's own family.
std::shared_ptr<Material> StickmanColor(const char* name, const Color& main) {
    auto material = std::make_shared<Material>(std::string(Material::kDefaultShader),
                                               std::string("Stickman_") + name);
    material->SetColor("_Color", main);
    material->SetColor("_HColor", Color::Lerp(main, Color::white(), 0.35f).WithAlpha(1.0f));
    material->SetColor("_SColor", (main * 0.6f).WithAlpha(1.0f));
    return material;
}

// The colour wheel's ten colours, in the wheel's order. Blue, the saved default (index 5),
// stands apart from the red enemies, and no colour of the wheel is red: the player must never
// look like the crowd they fight.
std::vector<std::shared_ptr<Material>> StickmanColors() {
    return {
        StickmanColor("Charcoal", Color::FromBytes(52, 54, 64)),
        StickmanColor("Orange", Color::FromBytes(255, 140, 26)),
        StickmanColor("Yellow", Color::FromBytes(255, 214, 10)),
        StickmanColor("Lime", Color::FromBytes(150, 230, 40)),
        StickmanColor("Green", Color::FromBytes(30, 190, 90)),
        StickmanColor("Blue", Color::FromBytes(35, 110, 240)),
        StickmanColor("Cyan", Color::FromBytes(20, 205, 230)),
        StickmanColor("Purple", Color::FromBytes(150, 70, 230)),
        StickmanColor("Pink", Color::FromBytes(255, 95, 180)),
        StickmanColor("White", Color::FromBytes(245, 245, 250)),
    };
}

GameObject* EmptyChild(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

VirtualCamera* AddVirtualCamera(GameObject* parent, const char* name, Transform* target,
                                const Vector3& followOffset, const Vector3& lookAtOffset) {
    GameObject* go = EmptyChild(parent, name);
    auto* camera = go->AddComponent<VirtualCamera>();
    camera->SetFollow(target);
    camera->SetLookAt(target);
    camera->SetFollowOffset(followOffset);
    camera->SetLookAtOffset(lookAtOffset);
    camera->SetBindingMode(VirtualCamera::BindingMode::LockToTargetWithWorldUp);
    camera->SetFieldOfView(kCameraFieldOfView);
    return camera;
}

}  // namespace

CharacterController* BuildPlayerCrowd(InputManager* input) {
    // The player's crowd stands at the start of the road.
    GameObject* player = GameObject::Create("Player");
    player->SetActive(false);  // wired before it wakes, wherever it is built
    player->SetTag(GameConstants::PLAYER_TAG);
    player->SetLayer(GameConstants::PLAYER_MAIN_LAYER);
    auto* crowd = player->AddComponent<CharacterController>();
    auto* movement = player->AddComponent<CharacterMovementController>();
    auto* effects = player->AddComponent<CharacterEffectController>();
    // Carries the crowd along the road; the level builder hands it the road's spline. It stands
    // still in the menu.
    auto* follower = player->AddComponent<SplineFollower>();
    follower->SetFollowSpeed(0.0f);
    // The collider stage objects detect the crowd by. Triggers are reported between a body and
    // a collider, so the crowd carries a kinematic body that the spline moves.
    auto* collider = player->AddComponent<SphereCollider>();
    collider->SetIsTrigger(true);
    collider->SetRadius(1.0f);
    auto* body = player->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    GameObject* moveTarget = EmptyChild(player, "StickmanMoveTarget");
    GameObject* cameraTarget = EmptyChild(player, "CameraTarget");
    // The stickmen and the floating count.
    AbstractStickmanGroupVisual* visual = CrowdTemplates::AddCrowdVisual(*player, true, false);

    crowd->_movementController = movement;
    crowd->_characterEffectController = effects;
    crowd->_collider = collider;
    crowd->_timePerAttack = kCrowdTimePerAttack;
    crowd->addingStickman = kTestKeyAddingStickman;
    movement->_stickmanMoveTarget = moveTarget;
    movement->_stickmanParent = visual->gameObject();
    movement->_cameraTarget = cameraTarget;
    movement->_moveHorizontalSpeed = kCrowdHorizontalSpeed;
    movement->_moveForwardSpeed = kCrowdForwardSpeed;
    movement->_inputManager = input;
    player->SetActive(true);
    return crowd;
}

void SetPlaySceneLayerRules() {
    // Player stickmen pass through their own crowd's main collider, player arrows through player
    // stickmen, enemy weapons through enemy stickmen.
    Physics::IgnoreLayerCollision(GameConstants::PLAYER_LAYER, GameConstants::PLAYER_MAIN_LAYER);
    Physics::IgnoreLayerCollision(GameConstants::PLAYER_WEAPON_LAYER, GameConstants::PLAYER_LAYER);
    Physics::IgnoreLayerCollision(GameConstants::ENEMYWEAPON, GameConstants::ENEMYLAYER);
    // An enemy's detection sphere (35 units for archers) covers hundreds of stickmen; only the
    // crowd's main collider may pair with it.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (layer != GameConstants::PLAYER_MAIN_LAYER)
            Physics::IgnoreLayerCollision(GameConstants::ENEMY_DETECTION_LAYER, layer);
    }
}

namespace {

void BuildGamePlayScene(Scene) {
    // Sounds and haptics outlive the scene; the first play scene makes the manager.
    EnsureSoundVibrationManager();
    // Counts the adverts watched and switches the loading overlay the ads manager asks for; the
    // overlay is made once with it and lives as long.
    TrackingManager* tracking = TrackingManager::Instance();
    if (!tracking->_loadingScene)
        tracking->_loadingScene = OverlayArt::BuildAdsLoadingOverlay(tracking->gameObject());

    SetPlaySceneLayerRules();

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
    auto* brain = cameraObject->AddComponent<CameraBrain>();
    brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, kCameraBlendTime});

    LevelMaker* maker = nullptr;
    Child(root, "LevelMaker", &maker);
    ThemeSetUpController* theme = nullptr;
    Child(root, "ThemeSetUp", &theme);
    InputManager* input = nullptr;
    Child(root, "InputManager", &input);
    PlayerData* playerData = nullptr;
    Child(root, "PlayerData", &playerData);

    playerData->_stickmanColors = StickmanColors();
    AddPoolController(root);

    // The player's crowd stands at the start of the road.
    CharacterController* crowd = BuildPlayerCrowd(input);
    Transform* cameraTarget = crowd->_movementController->_cameraTarget->transform();

    // The menu camera shows first; the level's start switches to the gameplay camera.
    GameObject* rig = GameObject::Create("CameraRig");
    auto* cameras = rig->AddComponent<CameraController>();
    VirtualCamera* menuCamera =
        AddVirtualCamera(rig, "MenuCamera", cameraTarget, kMenuCameraOffset, kMenuCameraLookAt);
    VirtualCamera* gameplayCamera = AddVirtualCamera(
        rig, "GameplayCamera", cameraTarget, kGameplayCameraOffset, kGameplayCameraLookAhead);
    gameplayCamera->gameObject()->AddComponent<PlayerCameraController>();
    gameplayCamera->gameObject()->SetActive(false);
    cameras->_menuCamera = menuCamera->gameObject();
    cameras->_gameplayCamera = gameplayCamera->gameObject();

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

    BuildPlaySceneUi(*canvas, *playerData);
}

// The shell's popups and toggles reach the game's settings record, its settings event and its
// button sound through these.
void ConnectShellToGame() {
    Kestrelway::Audio::AudioManager::SetButtonTapSfx([] {
        if (SoundVibrationManager* sounds = SoundVibrationManager::Instance())
            sounds->PlayButtonUISound();
    });
    SettingController::SettingsRecord record;
    record.load = [] {
        SaveManager::LoadPlayerSetting();
        const PlayerSetting* stored = SaveManager::PlayerSettingData.get();
        if (stored == nullptr) return SettingSwitches{};
        return SettingSwitches{stored->IsMusicOn, stored->IsSoundOn, stored->IsVibrationOn};
    };
    record.write = [](const SettingSwitches& switches) {
        if (PlayerSetting* held = SaveManager::PlayerSettingData.get()) {
            held->IsMusicOn = switches.IsMusicOn;
            held->IsSoundOn = switches.IsSoundOn;
            held->IsVibrationOn = switches.IsVibrationOn;
        }
    };
    record.save = [] { SaveManager::SavePlayerSetting(); };
    record.changed = [] {
        if (GameEventsManager* events = GameEventsManager::Instance())
            events->TriggerGlobalEvent(GlobalEvents::OnSettingChanged);
    };
    SettingController::SetSettingsRecord(std::move(record));
}

}  // namespace

void RegisterGameScenes() {
    Kestrelway::ScenesManager::RegisterScenesManagerTemplates();
    CrowdTemplates::RegisterCrowdTemplates();
    RegisterLevelTemplates();
    RegisterStageObjectTemplates();
    RegisterThemeTemplates();
    RegisterAdsManagerTemplate();
    OverlayArt::RegisterOverlayTemplates();
    // The interface's painted sprites go into the atlas the first frame builds.
    UiKit::RegisterSprites();
    RemoteConfigController::SetUnlockedLevelSource(
        [] { return SaveManager::PlayerProgressData->UnlockedLevel; });
    RemoteConfigController::SetPolicyOpener(
        [] { Kestrelway::ScenesManager::Manager::Add(PolicyController::POLICY_SCENE_NAME); });
    ConnectShellToGame();
    PopupArt::RegisterPopupScenes();
    SceneManager::RegisterScene(PlaySceneController::GAMEPLAY_SCENE, &BuildGamePlayScene);
    SceneManager::RegisterScene(WinSceneController::WINSCENE_SCENE_NAME,
                                [](Scene) { ResultScreensArt::BuildWinScene(); });
    SceneManager::RegisterScene(LoseSceneController::LOSESCENE_SCENE_NAME,
                                [](Scene) { ResultScreensArt::BuildLoseScene(); });
    SceneManager::RegisterScene(LoadingController::LOADING_SCENE_NAME,
                                [](Scene) { SplashArt::BuildLoadingScene(); });
    SceneManager::RegisterScene(LevelEditorController::LEVELEDITOR_SCENE_NAME,
                                [](Scene) { LevelEditorArt::BuildLevelEditorScene(); });
    SceneManager::RegisterScene(MainController::MAIN_SCENE_NAME, [](Scene) {
        ServiceObjects::Make();
        SplashArt::BuildMainScene([] { SaveManager::LoadPlayerProgress(); });
    });
}

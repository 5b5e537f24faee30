/*
 * Builds the level editor's scene in code: a controller with its canvas, a camera, a level maker,
 * a theme set-up and a top bar with the stage field and two buttons. BuildLevelEditorScene keeps
 * the root inactive while it connects these parts and sets the fog, then activates it as the last
 * step. OpenAtStart is the way in from start-up: it prepares services and saved progress, then
 * asks the scene manager for the editor's scene with a stage number.
 */
#include "game/editor/LevelEditorArt.h"

#include <cstdint>

#include "game/art/UiKit.h"
#include "game/editor/LevelEditorCameraMovement.h"
#include "game/editor/LevelEditorController.h"
#include "game/level/LevelMaker.h"
#include "game/level/RoadMaterial.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/SaveManager.h"
#include "game/startup/ServiceObjects.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/CanvasSafeAreaResizer.h"

using namespace UiKit;

namespace {

// High behind the start, looking down the road: the first stretch of road and what stands on it
// fill the view, the rest runs off towards the horizon.
constexpr Vector3 kCameraStart{0.0f, 24.0f, -12.0f};
// From height 24, a 40 degree downward tilt puts the centre of the view on height 0 about 24 / tan
// 40 = 28.6 ahead, near z = 16.6.
constexpr Vector3 kCameraAngles{40.0f, 0.0f, 0.0f};
constexpr float kCameraFieldOfView = 60.0f;
// The theme colours the fog; here it starts farther off than in play, so that more of the road
// reads.
constexpr float kFogStart = 120.0f;
constexpr float kFogEnd = 400.0f;

// The top bar, in canvas units of the 1080 x 1920 reference, hanging from the safe area's top.
constexpr float kBarHeight = 190.0f;
// Works out at 125 below the top, so controls 130 high span 60 to 190 and stay clear of the
// field's caption, which ends at 52.
constexpr float kBarRowY = 0.5f * kBarHeight + 30.0f;
constexpr Vector2 kFieldSize{330.0f, 130.0f};
constexpr Vector2 kButtonSize{260.0f, 130.0f};
// With the sizes above, the field spans -495 to -165, LOAD -90 to 170 and PLAY 210 to 470, all
// within the 540 units on either side of the centre.
constexpr float kFieldX = -330.0f;
constexpr float kLoadX = 40.0f;
constexpr float kPlayX = 340.0f;

GameObject* EmptyChild(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

InputField* BuildField(GameObject* bar) {
    GameObject* box = Node(bar, "LevelInputField", {0.5f, 1.0f}, kFieldSize, {kFieldX, -kBarRowY});
    Image* back = AddPanel(box, Colors::PanelLight, 30.0f);
    back->SetRaycastTarget(true);
    auto* field = box->AddComponent<InputField>();
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(10);
    // Text and placeholder use the same insets, so the hint stands where the digits will appear.
    GameObject* caption = Fill(box, "Text", {24.0f, 0.0f}, {24.0f, 0.0f});
    field->SetTextComponent(AddText(caption, "", Plain(64)));
    GameObject* hint = Fill(box, "Placeholder", {24.0f, 0.0f}, {24.0f, 0.0f});
    field->SetPlaceholder(AddText(hint, "STAGE", Plain(48, Colors::Grey)));
    AddLabel(bar, "FieldCaption", {0.5f, 1.0f}, {330.0f, 40.0f}, {kFieldX, -32.0f}, "STAGE NUMBER",
             Body(30));
    return field;
}

void BuildTopBar(GameObject* canvas, LevelEditorController& editor) {
    GameObject* safeArea = Fill(canvas, "SafeArea");
    auto* resizer = canvas->AddComponent<Kestrelway::Utils::CanvasSafeAreaResizer>();
    resizer->safeAreaTransform = safeArea->GetComponent<RectTransform>();

    // Far wider than the 1080 reference, so the dark strip still reaches both edges on wide
    // screens. The offset of half its height puts its top edge on the safe area's top.
    GameObject* bar = Node(safeArea, "TopBar", {0.5f, 1.0f}, {4000.0f, kBarHeight + 40.0f},
                           {0.0f, -0.5f * (kBarHeight + 40.0f)});
    AddImage(Fill(bar, "Back"), "", Colors::PanelDark);
    // The controls sit in a row of the reference width rather than in the wide bar, at the same
    // height and offset.
    GameObject* row = Node(safeArea, "Row", {0.5f, 1.0f}, {1080.0f, kBarHeight + 40.0f},
                           {0.0f, -0.5f * (kBarHeight + 40.0f)});
    editor._levelInputField = BuildField(row);

    ButtonParts load = AddButton(row, "LoadButton", {0.5f, 1.0f}, kButtonSize, {kLoadX, -kBarRowY},
                                 BlueButton(), "LOAD", 60);
    load.button->onClick.AddListener(Callback<>(&editor, &LevelEditorController::LoadLevel));
    ButtonParts play = AddButton(row, "PlayButton", {0.5f, 1.0f}, kButtonSize, {kPlayX, -kBarRowY},
                                 GreenButton(), "PLAY", 60);
    play.button->onClick.AddListener(Callback<>(&editor, &LevelEditorController::PlayLevel));

    // The centre is 280 below the top, so the 70 high label spans 245 to 315, just under the bar
    // that ends at 230.
    AddLabel(safeArea, "KeyHint", {0.5f, 1.0f}, {1000.0f, 70.0f},
             {0.0f, -(kBarHeight + 40.0f) - 50.0f},
             "Drag objects, Q / E turn, W / S fly, R back to start", Body(44));
}

}  // namespace

namespace LevelEditorArt {

LevelEditorController* BuildLevelEditorScene() {
    GameObject* root = GameObject::Create("LevelEditorController");
    root->SetActive(false);  // wired before it wakes
    auto* editor = root->AddComponent<LevelEditorController>();
    Canvas* canvas = AddScreenCanvas(root, "Canvas", 0);
    editor->SetCanvas(canvas);

    // The theme's tint over the whole view, under the interface, letting touches through.
    GameObject* fog = Fill(canvas->gameObject(), "CameraFogEffect");
    Image* fogImage = AddImage(fog, "", Color::clear());

    // Has no parent, so the inactive root does not hold the camera's components back.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);  // the theme's sky colour shows
    camera->SetFieldOfView(kCameraFieldOfView);
    cameraObject->transform()->SetPosition(kCameraStart);
    cameraObject->transform()->SetEulerAngles(kCameraAngles);
    editor->_cameraMovement = cameraObject->AddComponent<LevelEditorCameraMovement>();
    editor->m_Camera = camera;

    auto* maker = EmptyChild(root, "LevelMaker")->AddComponent<LevelMaker>();
    auto* theme = EmptyChild(root, "ThemeSetUp")->AddComponent<ThemeSetUpController>();
    theme->_mainRoadMaterial = RoadMaterial();
    theme->_cameraFogEffect = fogImage;
    RenderSettings::SetFog(true);
    // Linear fog thickens evenly between the two distances: with 120 and 400, a point 260 away is
    // half fogged.
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(kFogStart);
    RenderSettings::SetFogEndDistance(kFogEnd);

    maker->_themeMaker = theme;  // the boss and castle of a boss stage come from it
    editor->_levelMaker = maker;
    editor->_themeMaker = theme;
    editor->_currentLevel = 1;
    // Comes after the fog image was added to the canvas, so the bar is a later sibling and draws
    // over the tint.
    BuildTopBar(canvas->gameObject(), *editor);
    // Wakes the editor, maker and theme only now that the references given to them above are set.
    root->SetActive(true);
    return editor;
}

void OpenAtStart(int stage) {
    ServiceObjects::Make();
    // What the start-up would have loaded before any scene reads it.
    SaveManager::LoadPlayerProgress();
    Kestrelway::ScenesManager::Manager::Load(LevelEditorController::LEVELEDITOR_SCENE_NAME,
                                             static_cast<int32_t>(stage));
}

}  // namespace LevelEditorArt

/*
 * Builds the strip's tree while it is switched off, adds the controller that runs it, connects the
 * time label and both buttons to that controller, and only then switches the strip on.
 */
#include "game/session/PlaySceneDebugArt.h"

#include "game/art/UiKit.h"
#include "game/session/DebugObject.h"
#include "game/session/PlaySceneDebugController.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace UiKit;

namespace {

// In canvas units of the 1080 x 1920 reference: a column on the left edge, above the middle,
// across from the colour wheel on the right.
constexpr Vector2 kStripSize{184.0f, 300.0f};
// Measured from the middle of the left edge to the strip's centre: half its width is 92, so it
// starts 20 units in and spans 50 to 350 above the middle.
constexpr Vector2 kStripAt{112.0f, 200.0f};
constexpr Vector2 kButtonSize{156.0f, 84.0f};

}  // namespace

void BuildPlaySceneDebugStrip(GameObject* safeArea) {
    GameObject* strip = Node(safeArea, "DebugStrip", {0.0f, 0.5f}, kStripSize, kStripAt);
    // On an active object AddComponent would run Awake at once, and the controller's Awake checks
    // _timePlayedText, which is assigned only after the component exists.
    strip->SetActive(false);  // wired before it wakes
    strip->AddComponent<DebugObject>();
    AddPanel(Fill(strip, "Back"), Colors::PanelDark, 30.0f);
    auto* debug = strip->AddComponent<PlaySceneDebugController>();
    debug->_timePlayedText = AddLabel(strip, "TimePlayed", {0.5f, 1.0f}, {180.0f, 60.0f},
                                      {0.0f, -42.0f}, "Time: 0.0", Body(32));
    ButtonParts edit = AddButton(strip, "EditButton", {0.5f, 1.0f}, kButtonSize, {0.0f, -128.0f},
                                 PurpleButton(), "EDIT", 36);
    edit.button->onClick.AddListener(Callback<>(debug, &PlaySceneDebugController::GoToEditorScene));
    ButtonParts reload = AddButton(strip, "ReloadButton", {0.5f, 1.0f}, kButtonSize,
                                   {0.0f, -234.0f}, OrangeButton(), "RELOAD", 36);
    reload.button->onClick.AddListener(
        Callback<>(debug, &PlaySceneDebugController::ReloadMainScene));
    strip->SetActive(true);
}

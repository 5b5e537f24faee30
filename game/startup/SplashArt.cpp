/*
 * Builds two full-screen scenes in code. Each builder makes a root with its controller and canvas
 * through ScreenRoot, paints the shared backdrop on the canvas and then adds its own part: a
 * slider for the start-up, pulsing dots for the loading screen. The start-up's controller receives
 * its slider and its loading callback through public fields, after it was added to its object.
 */
#include "game/startup/SplashArt.h"

#include <cmath>
#include <string>
#include <utility>

#include "game/art/UiKit.h"
#include "game/startup/MainController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/LoadingController.h"

namespace {

namespace C = UiKit::Colors;
using UiKit::Icon;

constexpr Vector2 kCentre{0.5f, 0.5f};

// Dots that swell one after the other while the play scene loads, on real time.
constexpr int kDots = 3;
constexpr float kDotSize = 54.0f;
constexpr float kDotGap = 90.0f;
// Seconds for one swell or one shrink. The delay between neighbouring dots is derived from it too,
// so a new value keeps the shape of the wave.
constexpr float kDotBeat = 0.35f;

// The splash's loading bar, low on the screen where a thumb does not cover it.
constexpr Vector2 kBarSize{760.0f, 64.0f};
// Measured from the centre of the screen; the caption follows it, 110 further down at -470.
constexpr float kBarY = -360.0f;
constexpr float kBarInset = 10.0f;

Transform* T(GameObject* go) {
    return go->transform();
}

// The root of a full screen with its controller and its canvas.
template <class ControllerType>
ControllerType* ScreenRoot(const char* name, GameObject** canvasOut) {
    GameObject* root = GameObject::Create(name);
    // SetCanvas comes after this, so code the controller runs while being added cannot use the
    // canvas yet.
    auto* controller = root->AddComponent<ControllerType>();
    Canvas* canvas = UiKit::AddScreenCanvas(root, "Canvas", 0);
    controller->SetCanvas(canvas);
    *canvasOut = canvas->gameObject();
    return controller;
}

// The brand's backdrop: a blue field with big soft blobs of colour, a little crowd and the title.
void Backdrop(GameObject* canvas) {
    UiKit::AddImage(UiKit::Fill(canvas, "Background"), "", Color::FromBytes(48, 122, 240));
    const struct {
        Vector2 anchor;
        float size;
        Color color;
    } blobs[] = {{{0.0f, 1.0f}, 1100.0f, Color::FromBytes(120, 80, 235)},
                 {{1.0f, 0.0f}, 1200.0f, Color::FromBytes(30, 200, 210)},
                 {{1.0f, 1.0f}, 700.0f, Color::FromBytes(255, 170, 40)},
                 {{0.0f, 0.0f}, 800.0f, Color::FromBytes(90, 210, 90)}};
    int i = 0;
    for (const auto& b : blobs)
        UiKit::AddImage(
            UiKit::Node(canvas, "Blob" + std::to_string(i++), b.anchor, Vector2(b.size)),
            "UI/Circle", b.color);
    for (int s = 0; s < 7; ++s) {
        // Seven figures 120 apart, from -360 to 360. The middle one is 170 high; the others shrink
        // outwards, from 122 beside it to 106 at the ends.
        const float x = (static_cast<float>(s) - 3.0f) * 120.0f;
        const float size = s == 3 ? 170.0f : 130.0f - std::abs(static_cast<float>(s) - 3.0f) * 8.0f;
        UiKit::AddIcon(canvas, "Stickman" + std::to_string(s), Icon::Unit, size, kCentre,
                       {x, 380.0f}, C::White);
    }
    UiKit::AddLabel(canvas, "Title", kCentre, {1040.0f, 240.0f}, {0.0f, 130.0f}, "STICKFOLK",
                    UiKit::Title(180));
}

// A bar the start-up fills as its steps pass: a dark track and a green fill, not pressable.
Slider* LoadingBar(GameObject* canvas) {
    GameObject* bar = UiKit::Node(canvas, "LoadProgress", kCentre, kBarSize, {0.0f, kBarY});
    UiKit::AddPanel(UiKit::Fill(bar, "Back"), C::PanelDark, kBarSize.y * 0.5f);
    GameObject* area = UiKit::Fill(bar, "FillArea", Vector2(kBarInset), Vector2(kBarInset));
    GameObject* fill = UiKit::Fill(area, "Fill");
    // Half of the height left inside the insets, (64 - 2 * 10) * 0.5 = 22, so the fill has round
    // ends like the track.
    UiKit::AddPanel(fill, C::Green, (kBarSize.y - 2.0f * kBarInset) * 0.5f);
    auto* slider = bar->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    slider->SetValue(0.0f);
    UiKit::AddLabel(canvas, "Caption", kCentre, {800.0f, 90.0f}, {0.0f, kBarY - 110.0f}, "LOADING",
                    UiKit::Body(56));
    return slider;
}

}  // namespace

namespace SplashArt {

MainController* BuildMainScene(std::function<void()> loadPlayerProgress) {
    GameObject* canvas = nullptr;
    auto* main = ScreenRoot<MainController>("MainController", &canvas);
    Backdrop(canvas);
    main->loadProgress = LoadingBar(canvas);
    // The callback is only stored here, not run.
    main->loadPlayerProgress = std::move(loadPlayerProgress);
    return main;
}

LoadingController* BuildLoadingScene() {
    GameObject* canvas = nullptr;
    auto* loading = ScreenRoot<LoadingController>("LoadingController", &canvas);
    Backdrop(canvas);
    UiKit::AddLabel(canvas, "Caption", kCentre, {800.0f, 90.0f}, {0.0f, -250.0f}, "LOADING",
                    UiKit::Body(60));
    for (int d = 0; d < kDots; ++d) {
        // Centred for any number of dots: three of them stand at -90, 0 and 90.
        const float x = (static_cast<float>(d) - 0.5f * static_cast<float>(kDots - 1)) * kDotGap;
        GameObject* dot = UiKit::Node(canvas, "Dot" + std::to_string(d), kCentre, Vector2(kDotSize),
                                      {x, -360.0f});
        UiKit::AddImage(dot, "UI/Circle", C::White);
        // The tween starts from this scale and swings between 0.6 and 1.15 without end. The three
        // dots start 0, 0.231 and 0.462 s late, which makes the wave.
        T(dot)->SetLocalScale(Vector3(0.6f));
        DOScale(T(dot), 1.15f, kDotBeat)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetDelay(static_cast<float>(d) * kDotBeat * 0.66f)
            .SetUpdate(true);
    }
    return loading;
}

}  // namespace SplashArt

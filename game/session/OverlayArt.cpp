/*
 * Builds in code the object trees of four overlay templates and of the overlay shown while an
 * advert loads. RegisterOverlayTemplates ties each template path to a builder function; a builder
 * creates a named root, hangs a canvas with a panel, labels and controls below it, then adds the
 * behaviour component and fills in its references and text limits. The advert's overlay goes
 * another way: it is built at once under the caller's parent and handed back switched off. The
 * builders share constants but no state, so each call makes a fresh tree.
 */
#include "game/session/OverlayArt.h"

#include <cmath>
#include <string>

#include "game/art/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/ads/MessagePopup.h"
#include "shell/Loading/LoadingAnywhere.h"
#include "shell/Loading/LoadingScreen.h"
#include "utils/ErrorDialog.h"
#include "utils/ToastMessage.h"

namespace {

namespace C = UiKit::Colors;

// Anchors are fractions of the parent counted from its lower left corner, so this is the middle;
// the offset passed beside an anchor runs right and up from it.
constexpr Vector2 kCentre{0.5f, 0.5f};
// The kit's dark panel, made solid: what is dimmed behind must not read through the words.
constexpr Color kOverlayPanel = C::PanelDark.WithAlpha(1.0f);

// A full-screen canvas whose dim backdrop catches every tap meant for what lies below.
GameObject* DimmedCanvas(GameObject* parent, const char* name, int sortingOrder) {
    GameObject* canvas = UiKit::AddScreenCanvas(parent, name, sortingOrder)->gameObject();
    // The backdrop is the canvas's first child, so whatever a caller adds to the returned canvas
    // draws over the dimming and gets its own taps first.
    UiKit::AddImage(UiKit::Fill(canvas, "Backdrop"), "", C::Shade)->SetRaycastTarget(true);
    return canvas;
}

// A dark rounded panel with its soft shadow, centred.
GameObject* Panel(GameObject* canvas, Vector2 size) {
    constexpr float kRadius = 56.0f;
    // The shadow is a sibling made before the panel, at the same size and centre, so it draws
    // beneath. Callers get only the panel back and add their content there, which keeps that
    // content above both.
    UiKit::AddSoftShadow(UiKit::Node(canvas, "PanelShadow", kCentre, size), kRadius, 14.0f);
    GameObject* panel = UiKit::Node(canvas, "Panel", kCentre, size);
    UiKit::AddPanel(panel, kOverlayPanel, kRadius);
    return panel;
}

// ---------------------------------------------------------------------------------------------
// The shell's standard loading overlay: "Loading" over a progress bar.

constexpr Vector2 kLoadingPanel{820.0f, 420.0f};
constexpr Vector2 kBarSize{640.0f, 56.0f};
// Taken off all four sides: the 640 by 56 bar leaves a fill area of 624 by 40, so a dark rim shows
// around the gold even at full progress.
constexpr float kBarInset = 8.0f;

GameObject* BuildLoadingScreen() {
    GameObject* root = GameObject::Create("LoadingScreen");
    GameObject* canvas = DimmedCanvas(root, "Canvas", OverlayArt::kLoadingScreenSortingOrder);
    GameObject* panel = Panel(canvas, kLoadingPanel);
    UiKit::AddLabel(panel, "Title", kCentre, {700.0f, 140.0f}, {0.0f, 70.0f}, "Loading",
                    UiKit::Title(96));

    GameObject* bar = UiKit::Node(panel, "LoadingBar", kCentre, kBarSize, {0.0f, -90.0f});
    UiKit::AddPill(bar, C::Ink);
    GameObject* area = UiKit::Fill(bar, "FillArea", Vector2(kBarInset), Vector2(kBarInset));
    GameObject* fill = UiKit::Fill(area, "Fill");
    UiKit::AddPill(fill, C::Gold);
    // The slider resizes the fill inside its parent by driving the fill's anchors, which is why
    // the inset sits on FillArea and not on the fill. It is not interactable, so a tap or drag
    // cannot move the progress, and the starting 0 raises no change event.
    auto* slider = bar->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    slider->SetValueWithoutNotify(0.0f);

    auto* screen = root->AddComponent<Kestrelway::Loading::LoadingScreen>();
    screen->loadingBar = slider;
    return root;
}

// ---------------------------------------------------------------------------------------------
// The ad error popup: the message and OK.

constexpr Vector2 kPopupPanel{900.0f, 640.0f};
// What fits across the message's box at its size.
constexpr int kMessageLine = 26;

GameObject* BuildMessagePopup() {
    using Kestrelway::AdsMediation::Example::MessagePopup;
    // The constant that names the root is also the path the template is registered under, so the
    // two cannot drift apart.
    GameObject* root = GameObject::Create(MessagePopup::TEMPLATE_PATH);
    GameObject* canvas = DimmedCanvas(root, "Canvas", OverlayArt::kMessagePopupSortingOrder);
    GameObject* panel = Panel(canvas, kPopupPanel);
    UiKit::AddLabel(panel, "Title", kCentre, {800.0f, 120.0f}, {0.0f, 210.0f}, "OOPS!",
                    UiKit::Title(96));
    Text* message = UiKit::AddLabel(panel, "Message", kCentre, {780.0f, 300.0f}, {0.0f, 10.0f}, "",
                                    UiKit::Body(52));
    const UiKit::ButtonParts ok = UiKit::AddButton(panel, "OkButton", kCentre, {420.0f, 150.0f},
                                                   {0.0f, -200.0f}, UiKit::GreenButton(), "OK", 72);

    auto* popup = root->AddComponent<MessagePopup>();
    popup->button = ok.button;
    popup->text = message;
    // The box is 780 wide, so 26 characters leave 30 units for each at size 52. Change the box or
    // the size and this limit has to follow.
    popup->charactersPerLine = kMessageLine;
    return root;
}

// ---------------------------------------------------------------------------------------------
// The error toast: a dark pill of a panel in the lower third with the message and a small OK. It
// catches no tap but its button's, so a run goes on under it.

constexpr Vector2 kToastPanel{940.0f, 210.0f};
// Centred across the screen, with the toast's middle 34% of the way up.
constexpr Vector2 kToastAnchor{0.5f, 0.34f};
constexpr float kToastGap = 24.0f;
constexpr float kToastRadius = 44.0f;
constexpr Vector2 kToastButton{150.0f, 110.0f};
constexpr float kToastInset = 36.0f;
// Three insets are taken off the width: left of the text, between text and button, and right of
// the button. That gives 940 - 150 - 108 = 682 by 180, so the text runs from 36 to 718 and the
// button from 754 to 904.
constexpr Vector2 kToastText{kToastPanel.x - kToastButton.x - 3.0f * kToastInset,
                             kToastPanel.y - 30.0f};
// What fits in the message's box at its size.
constexpr int kToastFont = 40;
// Tied to the text box and the font: 682 / 30 leaves about 22.7 units a character, and 180 / 3
// leaves 60 units a line for size 40.
constexpr int kToastLine = 30;
constexpr int kToastLines = 3;

GameObject* BuildToast() {
    using Kestrelway::Utils::ToastMessage;
    GameObject* root = GameObject::Create(ToastMessage::TEMPLATE_PATH);
    GameObject* canvas =
        UiKit::AddScreenCanvas(root, "Canvas", OverlayArt::kToastSortingOrder)->gameObject();
    // Shadow, panel, message and button all hang from this one node, whose RectTransform is handed
    // to the component below, so moving that rectangle moves the whole toast.
    GameObject* toast = UiKit::Node(canvas, "Toast", kToastAnchor, kToastPanel);
    UiKit::AddSoftShadow(UiKit::Node(toast, "PanelShadow", kCentre, kToastPanel), kToastRadius,
                         10.0f);
    UiKit::AddPanel(UiKit::Fill(toast, "Panel"), kOverlayPanel, kToastRadius);
    UiKit::TextStyle style = UiKit::Plain(kToastFont, C::White);
    style.alignment = TextAnchor::MiddleLeft;
    Text* message = UiKit::AddLabel(toast, "Message", {0.0f, 0.5f}, kToastText,
                                    {kToastInset + kToastText.x * 0.5f, 0.0f}, "", style);
    const UiKit::ButtonParts ok = UiKit::AddButton(toast, "OkButton", {1.0f, 0.5f}, kToastButton,
                                                   {-kToastInset - kToastButton.x * 0.5f, 6.0f},
                                                   UiKit::GreenButton(), "OK", 56);

    auto* component = root->AddComponent<ToastMessage>();
    component->text = message;
    component->okButton = ok.button;
    component->panel = toast->GetComponent<RectTransform>();
    component->charactersPerLine = kToastLine;
    component->maxLines = kToastLines;
    // The toast's height plus the gap, 210 + 24 = 234, so toasts set one step apart keep 24 units
    // between them.
    component->stackStep = kToastPanel.y + kToastGap;
    return root;
}

// ---------------------------------------------------------------------------------------------
// The error dialog: a tall panel with a block of the error's text, cut where the panel ends, and
// Close.

constexpr Vector2 kDialogPanel{960.0f, 1280.0f};
constexpr Vector2 kDialogText{860.0f, 880.0f};
constexpr int kDialogFont = 38;
// Both limits come from the 860 by 880 text area: 42 characters leave about 20 units each, and 22
// lines leave 40 units each for size 38.
constexpr int kDialogLine = 42;
constexpr int kDialogLines = 22;

GameObject* BuildErrorDialog() {
    using Kestrelway::Utils::ErrorDialog;
    GameObject* root = GameObject::Create(ErrorDialog::TEMPLATE_PATH);
    GameObject* canvas = DimmedCanvas(root, "Canvas", OverlayArt::kErrorDialogSortingOrder);
    GameObject* panel = Panel(canvas, kDialogPanel);
    // The title hangs from the panel's top edge and the close button stands on its bottom edge, so
    // both keep their distance from the edge if the panel's height changes; the text box is placed
    // from the middle.
    UiKit::AddLabel(panel, "Title", {0.5f, 1.0f}, {860.0f, 130.0f}, {0.0f, -100.0f}, "ERROR",
                    UiKit::Title(88));
    // The dark box is 40 larger than the text each way, 900 by 920, which leaves a margin of 20 on
    // every side.
    GameObject* box =
        UiKit::Node(panel, "TextBox", kCentre, kDialogText + Vector2(40.0f), {0.0f, 20.0f});
    UiKit::AddPanel(box, C::Ink.WithAlpha(0.6f), 28.0f);
    UiKit::TextStyle style = UiKit::Plain(kDialogFont, C::White);
    style.alignment = TextAnchor::UpperLeft;
    Text* text = UiKit::AddLabel(box, "ErrorText", kCentre, kDialogText, Vector2(0.0f), "", style);
    const UiKit::ButtonParts close =
        UiKit::AddButton(panel, "CloseButton", {0.5f, 0.0f}, {420.0f, 150.0f}, {0.0f, 130.0f},
                         UiKit::BlueButton(), "CLOSE", 64);

    auto* dialog = root->AddComponent<ErrorDialog>();
    dialog->errorText = text;
    dialog->closeButton = close.button;
    dialog->charactersPerLine = kDialogLine;
    dialog->maxLines = kDialogLines;
    return root;
}

// ---------------------------------------------------------------------------------------------
// The advert's loading overlay: a spinning ring of dots, bright at its head, and "Loading...".

constexpr Vector2 kAdsPanel{560.0f, 520.0f};
constexpr int kRingDots = 10;
constexpr float kRingRadius = 92.0f;
constexpr float kRingDot = 40.0f;
// One turn, in real seconds (the game may be frozen behind it).
constexpr float kRingTurn = 1.0f;
constexpr float kTailAlpha = 0.15f;

// Lays the dots on a circle once and then turns only their parent, so the fading tail keeps its
// shape while it spins.
void Ring(GameObject* panel) {
    // The dots' centres lie on the radius, so the node needs half a dot more on each side: 2 * 92
    // + 40 = 224.
    GameObject* ring = UiKit::Node(panel, "Spinner", kCentre,
                                   Vector2(2.0f * kRingRadius + kRingDot), {0.0f, 70.0f});
    for (int d = 0; d < kRingDots; ++d) {
        // From the head at the top, the tail fading away anticlockwise behind it.
        const float along = static_cast<float>(d) / static_cast<float>(kRingDots);
        // A full turn in radians, negative so that the dots run anticlockwise. With sine for x and
        // cosine for y, dot 0 sits at (0, 92), dot 1 at about (-54, 74) and dot 5 at (0, -92).
        const float angle = -6.2831853f * along;
        const Vector2 at{kRingRadius * std::sin(angle), kRingRadius * std::cos(angle)};
        GameObject* dot = UiKit::Node(ring, "Dot" + std::to_string(d), kCentre,
                                      Vector2(kRingDot * (1.0f - 0.4f * along)), at);
        // Size and opacity both fall along the tail: dot 0 is 40 wide and opaque, dot 5 is 32 wide
        // at 0.575, and the last, dot 9, is 25.6 wide at 0.235. The tail alpha itself would be
        // reached only at a full turn, where the head is.
        UiKit::AddImage(dot, "UI/Circle", C::Gold.WithAlpha(1.0f - (1.0f - kTailAlpha) * along));
    }
    // Negative z turns clockwise, so the bright head leads. A plain rotation would take the
    // shortest way to -360 degrees, which is no movement at all; FastBeyond360 makes the full
    // turn. Linear easing hides the seam between the endless loops.
    DOLocalRotate(ring->transform(), {0.0f, 0.0f, -360.0f}, kRingTurn, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetUpdate(true);
}

}  // namespace

namespace OverlayArt {

// Hands over the builders' addresses, not finished objects, so registering creates no overlay.
void RegisterOverlayTemplates() {
    Resources::RegisterTemplate(Kestrelway::Loading::LoadingAnywhere::DEFAULT_TEMPLATE_PATH,
                                &BuildLoadingScreen);
    Resources::RegisterTemplate(Kestrelway::AdsMediation::Example::MessagePopup::TEMPLATE_PATH,
                                &BuildMessagePopup);
    Resources::RegisterTemplate(Kestrelway::Utils::ToastMessage::TEMPLATE_PATH, &BuildToast);
    Resources::RegisterTemplate(Kestrelway::Utils::ErrorDialog::TEMPLATE_PATH, &BuildErrorDialog);
}

GameObject* BuildAdsLoadingOverlay(GameObject* parent) {
    GameObject* canvas = DimmedCanvas(parent, "AdsLoadingCanvas", kAdsLoadingSortingOrder);
    GameObject* panel = Panel(canvas, kAdsPanel);
    Ring(panel);
    UiKit::AddLabel(panel, "Caption", kCentre, {500.0f, 110.0f}, {0.0f, -150.0f}, "Loading...",
                    UiKit::Body(64));
    // Switching this canvas switches the backdrop, panel and ring together; while it is off the
    // backdrop catches no taps.
    canvas->SetActive(false);
    return canvas;
}

}  // namespace OverlayArt

/*
 * Builds interface objects in layers: UiObject makes the bare rectangle, Node and Fill place it,
 * and the Add functions put images or text on it. AddButton stacks these into a whole button and
 * leaves a small component on its root that moves the face while the button is held. Sprites are
 * referred to by name, so they have to be registered before they are drawn; AddScreenCanvas sees
 * to that for the screens built on it.
 */
#include "game/art/UiKit.h"

#include <algorithm>

#include "game/art/InterfaceSprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UiKit {

namespace {

// How far a held button's face sinks, as a share of its depth.
constexpr float kPressSink = 0.6f;

// Sinks a button's face onto its base while a finger holds it.
class ButtonPressLook : public Component {
public:
    Ref<Button> button;
    Ref<RectTransform> face;
    // The face's position when nobody holds it, taken by AddButton once the face is laid out.
    Vector2 rest{0.0f};
    float depth = 0.0f;

    // The position is set afresh from `rest` each frame, so the sinking never adds up, and a move
    // of the face made elsewhere is overwritten. At a depth of 16 the face goes down 9.6 units. A
    // button that is not interactable stays up even while pressed.
    void Update() override {
        const Button* b = button.Get();
        RectTransform* f = face.Get();
        if (b == nullptr || f == nullptr) return;
        const bool down = b->isPressed() && b->IsInteractable();
        f->SetAnchoredPosition(rest - Vector2(0.0f, down ? depth * kPressSink : 0.0f));
    }
};

GameObject* UiObject(GameObject* parent, const std::string& name, RectTransform** rect) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer("UI"));
    *rect = go->AddComponent<RectTransform>();
    // Passing false keeps the new object's local values instead of its world pose, so it takes on
    // the parent's scale and place. A null parent leaves it at the root of the scene.
    if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The top of a button's face catches the light.
constexpr Color kGloss{1.0f, 1.0f, 1.0f, 0.22f};

// A sliced image of `sprite` over `go` whose corners are `cornerRadius` canvas units, the
// sprite's own corners being `spriteRadius` pixels.
Image* AddSliced(GameObject* go, const char* sprite, int spriteRadius, Color color,
                 float cornerRadius) {
    Image* image = AddImage(go, sprite, color);
    image->SetType(Image::Type::Sliced);
    // A larger multiplier draws the corners smaller: a 64 pixel corner wanted at 32 units needs 2.
    // `cornerRadius` must be above zero, which the callers here ensure by an early return, a
    // constant or a lower limit.
    image->SetPixelsPerUnitMultiplier(static_cast<float>(spriteRadius) / cornerRadius);
    return image;
}

}  // namespace

void RegisterSprites() {
    InterfaceSprites::Register();
}

std::string SpriteOf(Icon icon) {
    // There is no default case, so a compiler that checks enum switches can point out an icon
    // added without a name here. A value outside the enum falls through to the empty name.
    switch (icon) {
        case Icon::Coin:
            return "UI/Icon/Coin";
        case Icon::Unit:
            return "UI/Icon/Unit";
        case Icon::Income:
            return "UI/Icon/Income";
        case Icon::Settings:
            return "UI/Icon/Settings";
        case Icon::Palette:
            return "UI/Icon/Palette";
        case Icon::Hand:
            return "UI/Icon/Hand";
        case Icon::Ad:
            return "UI/Icon/Ad";
        case Icon::Lock:
            return "UI/Icon/Lock";
        case Icon::Star:
            return "UI/Icon/Star";
        case Icon::Next:
            return "UI/Icon/Next";
        case Icon::Replay:
            return "UI/Icon/Replay";
        case Icon::Glow:
            return "UI/Icon/Glow";
        case Icon::Music:
            return "UI/Icon/Music";
        case Icon::Sound:
            return "UI/Icon/Sound";
        case Icon::Vibration:
            return "UI/Icon/Vibration";
        case Icon::Wifi:
            return "UI/Icon/Wifi";
    }
    return "";
}

// Heavier than the defaults, an outline of 8 against 5 and a drop of 10 against 6, to hold up at
// title sizes.
TextStyle Title(int fontSize) {
    TextStyle style;
    style.fontSize = fontSize;
    style.outlineWidth = 8.0f;
    style.shadowOffset = {0.0f, -10.0f};
    return style;
}

TextStyle Body(int fontSize) {
    TextStyle style;
    style.fontSize = fontSize;
    return style;
}

// Outline and shadow are on by default in TextStyle, so both have to be switched off here.
TextStyle Plain(int fontSize, Color color) {
    TextStyle style;
    style.fontSize = fontSize;
    style.color = color;
    style.outlineWidth = 0.0f;
    style.shadowOffset = Vector2(0.0f);
    return style;
}

// Only the two colours are given in these styles; depth and corner radius keep the defaults of
// ButtonStyle.
ButtonStyle GreenButton() {
    return {Colors::Green, Colors::GreenBase};
}
ButtonStyle BlueButton() {
    return {Colors::Blue, Colors::BlueBase};
}
ButtonStyle OrangeButton() {
    return {Colors::Orange, Colors::OrangeBase};
}
ButtonStyle PurpleButton() {
    return {Colors::Purple, Colors::PurpleBase};
}
ButtonStyle GreyButton() {
    return {Colors::Grey, Colors::GreyBase};
}

Canvas* AddScreenCanvas(GameObject* parent, const std::string& name, int sortingOrder) {
    RegisterSprites();
    RectTransform* rect = nullptr;
    GameObject* go = UiObject(parent, name, &rect);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    // Expand uses the smaller of the two scale factors. A 1536 x 2048 screen has 1.42 across and
    // 1.07 down, so it scales by 1.07 and the canvas becomes 1440 x 1920.
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    return canvas;
}

GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                 Vector2 offset) {
    RectTransform* rect = nullptr;
    GameObject* go = UiObject(parent, name, &rect);
    // With both anchors on one point the size delta is the size itself, whatever the parent
    // measures.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return go;
}

GameObject* Fill(GameObject* parent, const std::string& name, Vector2 insetMin, Vector2 insetMax) {
    RectTransform* rect = nullptr;
    GameObject* go = UiObject(parent, name, &rect);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin(insetMin);
    // Offsets count up and to the right while insets count inwards, hence the minus sign: an inset
    // of (24, 8) becomes an offset of (-24, -8). Negative insets push the rectangle out past its
    // parent, which AddSoftShadow relies on.
    rect->SetOffsetMax(-insetMax);
    return go;
}

Image* AddPanel(GameObject* go, Color color, float cornerRadius) {
    // Square corners need no slicing, and a radius of zero would divide by zero in AddSliced.
    if (cornerRadius <= 0.0f) return AddImage(go, "", color);
    return AddSliced(go, InterfaceSprites::kPanel, InterfaceSprites::kPanelRadius, color,
                     cornerRadius);
}

Image* AddPill(GameObject* go, Color color) {
    // Ends far larger than any rectangle: they shrink to half its smaller side.
    return AddSliced(go, InterfaceSprites::kPill, InterfaceSprites::kPillRadius, color, 1.0e5f);
}

Image* AddSoftShadow(GameObject* go, float cornerRadius, float drop, Color color) {
    // At least one unit, since AddSliced divides by it; a square-cornered caster still gets a thin
    // blur.
    const float corner = std::max(cornerRadius, 1.0f);
    // The drop is added at the bottom and taken off at the top, which moves the shadow without
    // resizing it. A corner of 48 and a drop of 12 reach 60 units below `go`, 36 above and 48 to
    // either side.
    GameObject* shadow = Fill(go, "Shadow", {-corner, -corner - drop}, {-corner, -corner + drop});
    return AddSliced(shadow, InterfaceSprites::kShadow, InterfaceSprites::kShadowRadius, color,
                     corner);
}

Image* AddImage(GameObject* go, const std::string& sprite, Color color) {
    auto* image = go->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Off for decoration, so that it does not take touches meant for what lies under it; AddButton
    // turns it back on for its hit area.
    image->SetRaycastTarget(false);
    return image;
}

Text* AddText(GameObject* go, std::string text, const TextStyle& style) {
    auto* label = go->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(style.fontSize);
    label->SetColor(style.color);
    label->SetAlignment(style.alignment);
    label->SetOutline(style.outlineColor, style.outlineWidth);
    label->SetShadow(style.shadowColor, style.shadowOffset);
    label->SetRaycastTarget(false);
    return label;
}

Text* AddLabel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
               Vector2 offset, std::string text, const TextStyle& style) {
    return AddText(Node(parent, name, anchor, size, offset), std::move(text), style);
}

Image* AddIcon(GameObject* parent, const std::string& name, Icon icon, float size, Vector2 anchor,
               Vector2 offset, Color tint) {
    return AddImage(Node(parent, name, anchor, Vector2(size), offset), SpriteOf(icon), tint);
}

ButtonParts AddButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                      Vector2 offset, const ButtonStyle& style, std::string caption,
                      int captionSize) {
    // Siblings draw in the order they are made, so shadow, base and face must be created in this
    // sequence.
    ButtonParts parts;
    parts.root = Node(parent, name, anchor, size, offset);
    // The hit area: the whole button, clear.
    Image* hit = AddImage(parts.root, "", Color::clear());
    hit->SetRaycastTarget(true);
    parts.button = parts.root->AddComponent<Button>();
    parts.button->SetTargetGraphic(hit);

    // A soft shadow round the base, as far out as the corners are round, a little lower.
    AddSoftShadow(parts.root, style.cornerRadius, style.depth * 0.75f);
    // The base's top stays under the face, even when the face has sunk.
    GameObject* base = Fill(parts.root, "Base", Vector2(0.0f), {0.0f, style.depth * kPressSink});
    parts.baseImage = AddPanel(base, style.base, style.cornerRadius);
    // At a depth of 16 the face's bottom edge rests 16 units above the root's. Held, it sinks 9.6,
    // which brings its top level with the top of the base, and 6.4 units of the base still show
    // below.
    parts.face = Fill(parts.root, "Face", {0.0f, style.depth}, Vector2(0.0f));
    parts.faceImage = AddPanel(parts.face, style.face, style.cornerRadius);
    // The light on the face's upper part, inset from its edges.
    {
        // A radius of 48 gives an inset of 8.64 and a gloss radius of 39.36, so the two curves run
        // parallel. With square corners the inset is 5 and the radius stops at 0, which AddPanel
        // draws as a plain block.
        const float inset = std::max(style.cornerRadius * 0.18f, 5.0f);
        RectTransform* rect = nullptr;
        GameObject* gloss = UiObject(parts.face, "Gloss", &rect);
        // Anchored to the upper half of the face, which Fill cannot do as it stretches over the
        // whole parent.
        rect->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsetMin({inset, 0.0f});
        rect->SetOffsetMax({-inset, -inset});
        AddPanel(gloss, kGloss, std::max(style.cornerRadius - inset, 0.0f));
    }
    // Without a caption `parts.caption` stays null, so callers must check it before changing the
    // text.
    if (!caption.empty()) {
        parts.caption = AddText(Fill(parts.face, "Caption", {24.0f, 8.0f}, {24.0f, 8.0f}),
                                std::move(caption), Body(captionSize));
    }
    auto* look = parts.root->AddComponent<ButtonPressLook>();
    look->button = parts.button;
    look->face = parts.face->GetComponent<RectTransform>();
    // Read only after Fill has set the offsets. The face is stretched about its centre, so a depth
    // of 16 gives a rest position of (0, 8), not zero.
    look->rest = look->face.Get()->anchoredPosition();
    look->depth = style.depth;
    return parts;
}

// Changes the two colours and nothing else: a different depth or corner radius in `style` has no
// effect on a button already built. Both images in `parts` must be set, as AddButton leaves them.
void SetButtonStyle(const ButtonParts& parts, const ButtonStyle& style) {
    parts.faceImage->SetColor(style.face);
    parts.baseImage->SetColor(style.base);
}

}  // namespace UiKit

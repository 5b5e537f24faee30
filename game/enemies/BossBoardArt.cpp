#include "game/enemies/BossBoardArt.h"

#include <string>

#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/HPBarVisual.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Over the play scene's own interface.
constexpr int kSortingOrder = 20;
// The dial: its centre as a fraction of the screen, its radius in reference pixels, the ring's
// inner radius (where the labels sit outside of) and the dark rim around it.
constexpr Vector2 kDialAnchor{0.5f, 0.36f};
constexpr float kDialRadius = 490.0f;
constexpr float kHubRadius = 150.0f;
constexpr float kRim = 22.0f;
constexpr float kRimAngle = 4.0f;  // degrees the rim reaches past the arrow's swing
constexpr float kLabelRadius = 405.0f;
constexpr float kArrowLength = 430.0f;
constexpr float kArrowWidth = 30.0f;
constexpr float kArrowOutline = 8.0f;
constexpr Vector2 kButtonAnchor{0.5f, 0.16f};
constexpr Vector2 kButtonSize{560.0f, 190.0f};
constexpr Vector2 kBarSize{440.0f, 58.0f};
constexpr float kBarInset = 9.0f;

Color Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Color::FromBytes(r, g, b, a);
}

const Color kZoneColors[4] = {Rgb(240, 86, 60), Rgb(252, 196, 40), Rgb(64, 200, 96),
                              Rgb(252, 196, 40)};
const Color kDialDark = Rgb(46, 34, 72);

GameObject* Ui(GameObject* parent, const std::string& name, RectTransform** rect) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer("UI"));
    *rect = go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// A rectangle of `size` centred on its parent's point `anchor` (fractions) plus `offset`.
GameObject* Placed(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                   Vector2 offset = Vector2(0.0f)) {
    RectTransform* rect = nullptr;
    GameObject* go = Ui(parent, name, &rect);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return go;
}

Image* AddImage(GameObject* go, const char* sprite, Color color) {
    auto* image = go->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// A wedge of the dial from `from` to `to` degrees (counter-clockwise from the right), `radius`
// out from the dial's centre.
Image* Wedge(GameObject* dial, const std::string& name, float from, float to, float radius,
             Color color) {
    GameObject* go = Placed(dial, name, {0.5f, 0.5f}, Vector2(radius * 2.0f));
    go->transform()->SetLocalEulerAngles({0.0f, 0.0f, from});
    Image* image = AddImage(go, "UI/Circle", color);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(3);  // starts pointing right, as the arrow does at 0 degrees
    image->SetFillClockwise(false);
    image->SetFillAmount((to - from) / 360.0f);
    return image;
}

Text* AddText(GameObject* go, const std::string& text, int size, Color color) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

// Text with a dark copy a little below it, so it reads on any colour.
Text* ShadowedText(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                   Vector2 offset, const std::string& text, int fontSize, Color color) {
    AddText(Placed(parent, name + "Shadow", anchor, size, offset + Vector2(0.0f, -6.0f)), text,
            fontSize, Rgb(30, 20, 50, 170));
    return AddText(Placed(parent, name, anchor, size, offset), text, fontSize, color);
}

void BuildDial(GameObject* board, BossBoardArt::Overlay& out, BossAddStickmanBoardVisual* visual) {
    const float low = EndLevelBoss::ARROW_END_ANGLE, high = EndLevelBoss::ARROW_START_ANGLE;
    GameObject* dial = Placed(board, "Dial", kDialAnchor, Vector2(kDialRadius * 2.0f));
    Wedge(dial, "Rim", low - kRimAngle, high + kRimAngle, kDialRadius + kRim, kDialDark);

    // Zone i runs from its lower bound up to the bound of the zone before it.
    const float zoneFrom[4] = {EndLevelBoss::BONUS_ZONE_FROM[0], EndLevelBoss::BONUS_ZONE_FROM[1],
                               EndLevelBoss::BONUS_ZONE_FROM[2], low};
    const float zoneTo[4] = {high, EndLevelBoss::BONUS_ZONE_TO[1], EndLevelBoss::BONUS_ZONE_TO[2],
                             EndLevelBoss::BONUS_ZONE_FROM[2]};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        Wedge(dial, "Zone" + n, zoneFrom[i], zoneTo[i], kDialRadius, kZoneColors[i]);
        // Thin dark lines between the zones.
        Wedge(dial, "Edge" + n, zoneFrom[i] - 0.6f, zoneFrom[i] + 0.6f, kDialRadius, kDialDark);
    }
    std::vector<Image*> flashes;
    for (int i = 0; i < 4; ++i)
        flashes.push_back(Wedge(dial, "Flash" + std::to_string(i), zoneFrom[i], zoneTo[i],
                                kDialRadius, Color(1.0f, 1.0f, 1.0f, 0.0f)));
    // The hub hides the wedges' points: the zones read as a band.
    AddImage(Placed(dial, "Hub", {0.5f, 0.5f}, Vector2(kHubRadius * 2.0f)), "UI/Circle", kDialDark);

    for (int i = 0; i < 4; ++i) {
        // Along the arc near the rim, upright to the centre, where the narrow zones are widest.
        const float midDegrees = 0.5f * (zoneFrom[i] + zoneTo[i]);
        const float mid = glm::radians(midDegrees);
        const Vector2 at = Vector2(std::cos(mid), std::sin(mid)) * kLabelRadius;
        const std::string label =
            "+" + std::to_string(EndLevelBoss::BONUS_ZONE_UNITS[static_cast<size_t>(i)]);
        const int size = zoneTo[i] - zoneFrom[i] < 30.0f ? 50 : 72;
        const std::string n = "Label" + std::to_string(i);
        GameObject* shadow = Placed(dial, n + "Shadow", {0.5f, 0.5f}, {200.0f, 90.0f},
                                    at - Vector2(std::cos(mid), std::sin(mid)) * 5.0f);
        AddText(shadow, label, size, Rgb(30, 20, 50, 170));
        GameObject* front = Placed(dial, n, {0.5f, 0.5f}, {200.0f, 90.0f}, at);
        Text* text = AddText(front, label, size, Color::white());
        for (GameObject* go : {shadow, front})
            go->transform()->SetLocalEulerAngles({0.0f, 0.0f, midDegrees - 90.0f});
        visual->_scoreSegments.push_back({flashes[static_cast<size_t>(i)], text});
    }

    // The arrow, a gauge's needle, turns about the hub; at 0 degrees it points right.
    GameObject* arrow = Placed(dial, "StickmanArrow", {0.5f, 0.5f}, Vector2(10.0f));
    const auto needle = [&](const char* name, float length, float width, Color color) {
        RectTransform* rect = nullptr;
        GameObject* go = Ui(arrow, name, &rect);
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetSizeDelta({length, width});
        rect->SetAnchoredPosition({-0.5f * width, 0.0f});
        AddImage(go, "UI/Bar", color);
    };
    needle("Outline", kArrowLength + kArrowOutline, kArrowWidth + 2.0f * kArrowOutline, kDialDark);
    needle("Needle", kArrowLength, kArrowWidth, Color::white());
    AddImage(Placed(dial, "Cap", {0.5f, 0.5f}, Vector2(96.0f)), "UI/Circle", Color::white());
    AddImage(Placed(dial, "CapDot", {0.5f, 0.5f}, Vector2(44.0f)), "UI/Circle", kZoneColors[0]);
    arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, high});
    out.arrow = arrow;
}

}  // namespace

namespace BossBoardArt {

Overlay BuildOverlay(GameObject& parent) {
    Overlay out;
    RectTransform* canvasRect = nullptr;
    GameObject* canvasObject = Ui(&parent, "BossCanvas", &canvasRect);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    canvasObject->AddComponent<CanvasScaler>();
    out.canvas = canvasObject;

    // The board, over the frozen game.
    RectTransform* boardRect = nullptr;
    GameObject* board = Ui(canvasObject, "BonusBoard", &boardRect);
    boardRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    boardRect->SetSizeDelta({0.0f, 0.0f});
    auto* visual = board->AddComponent<BossAddStickmanBoardVisual>();
    out.board = visual;
    RectTransform* dimRect = nullptr;
    GameObject* dim = Ui(board, "Dim", &dimRect);
    dimRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    dimRect->SetSizeDelta({0.0f, 0.0f});
    AddImage(dim, "", Rgb(20, 12, 40, 110));

    ShadowedText(board, "Title", {0.5f, kDialAnchor.y}, {1000.0f, 120.0f},
                 {0.0f, kDialRadius + kRim + 95.0f}, "BONUS STICKMEN!", 84, Rgb(255, 236, 90));
    BuildDial(board, out, visual);

    GameObject* button = Placed(board, "TapButton", kButtonAnchor, kButtonSize);
    Image* face = AddImage(button, "UI/ButtonGreen", Rgb(70, 206, 96));
    face->SetRaycastTarget(true);
    out.tapButton = button->AddComponent<Button>();
    AddImage(Placed(button, "Edge", {0.5f, 0.0f}, {kButtonSize.x - 20.0f, 18.0f}, {0.0f, 16.0f}),
             "UI/Bar", Rgb(36, 140, 60));
    ShadowedText(button, "Label", {0.5f, 0.5f}, kButtonSize, {0.0f, 6.0f}, "TAP!", 108,
                 Color::white());

    // The boss's health bar, placed over the boss every frame once shown.
    GameObject* bar = Placed(canvasObject, "BossHP", {0.0f, 0.0f}, kBarSize);
    AddImage(bar, "UI/Bar", kDialDark);
    RectTransform* fillRect = nullptr;
    GameObject* fillObject = Ui(bar, "Fill", &fillRect);
    fillRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fillRect->SetSizeDelta(Vector2(-2.0f * kBarInset));
    Image* fill = AddImage(fillObject, "", Rgb(236, 48, 56));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    ShadowedText(bar, "Label", {0.5f, 1.0f}, {300.0f, 60.0f}, {0.0f, 32.0f}, "BOSS", 44,
                 Color::white());
    auto* health = bar->AddComponent<HPBarVisual>();
    health->_mainBar = fill;
    bar->SetActive(false);
    out.healthBar = health;
    return out;
}

}  // namespace BossBoardArt

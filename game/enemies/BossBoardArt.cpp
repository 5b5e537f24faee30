#include "game/enemies/BossBoardArt.h"

#include <string>
#include <vector>

#include "game/art/GaugeDial.h"
#include "game/art/UiKit.h"
#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/HPBarVisual.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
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

void BuildDial(GameObject* board, BossBoardArt::Overlay& out, BossAddStickmanBoardVisual* visual) {
    const float low = EndLevelBoss::ARROW_END_ANGLE, high = EndLevelBoss::ARROW_START_ANGLE;
    GaugeDial::Style style;
    style.radius = kDialRadius;
    style.rim = kRim;
    style.rimAngle = kRimAngle;
    style.hubRadius = kHubRadius;
    style.labelRadius = kLabelRadius;
    style.needleLength = kArrowLength;
    style.needleWidth = kArrowWidth;
    style.needleOutline = kArrowOutline;
    style.dark = kDialDark;
    style.capDot = kZoneColors[0];
    // Zone i runs from its lower bound up to the bound of the zone before it.
    const float zoneFrom[4] = {EndLevelBoss::BONUS_ZONE_FROM[0], EndLevelBoss::BONUS_ZONE_FROM[1],
                               EndLevelBoss::BONUS_ZONE_FROM[2], low};
    const float zoneTo[4] = {high, EndLevelBoss::BONUS_ZONE_TO[1], EndLevelBoss::BONUS_ZONE_TO[2],
                             EndLevelBoss::BONUS_ZONE_FROM[2]};
    std::vector<GaugeDial::Zone> zones;
    for (int i = 0; i < 4; ++i) {
        const auto n = static_cast<size_t>(i);
        // The narrow zones take a smaller label, near the rim where they are widest.
        zones.push_back({"Zone" + std::to_string(i), zoneFrom[n], zoneTo[n], kZoneColors[n],
                         "+" + std::to_string(EndLevelBoss::BONUS_ZONE_UNITS[n]),
                         zoneTo[n] - zoneFrom[n] < 30.0f ? 50 : 72});
    }
    const GaugeDial::Parts dial =
        GaugeDial::Build(board, kDialAnchor, Vector2(0.0f), style, zones, low, high);
    for (size_t i = 0; i < zones.size(); ++i)
        visual->_scoreSegments.push_back({dial.flashes[i], dial.labels[i]});
    out.arrow = dial.needle;
}

}  // namespace

namespace BossBoardArt {

Overlay BuildOverlay(GameObject& parent) {
    Overlay out;
    Canvas* canvas = UiKit::AddScreenCanvas(&parent, "BossCanvas", kSortingOrder);
    GameObject* canvasObject = canvas->gameObject();
    out.canvas = canvasObject;

    // The board, over the frozen game.
    GameObject* board = UiKit::Fill(canvasObject, "BonusBoard");
    auto* visual = board->AddComponent<BossAddStickmanBoardVisual>();
    out.board = visual;
    UiKit::AddImage(UiKit::Fill(board, "Dim"), "", Rgb(20, 12, 40, 110));

    UiKit::TextStyle title = UiKit::Title(84);
    title.color = Rgb(255, 236, 90);
    UiKit::AddLabel(board, "Title", {0.5f, kDialAnchor.y}, {1000.0f, 120.0f},
                    {0.0f, kDialRadius + kRim + 95.0f}, "BONUS STICKMEN!", title);
    BuildDial(board, out, visual);

    const UiKit::ButtonParts tap =
        UiKit::AddButton(board, "TapButton", kButtonAnchor, kButtonSize, Vector2(0.0f),
                         UiKit::GreenButton(), "TAP!", 108);
    out.tapButton = tap.button;

    // The boss's health bar, placed over the boss every frame once shown.
    GameObject* bar = UiKit::Node(canvasObject, "BossHP", {0.0f, 0.0f}, kBarSize);
    UiKit::AddPanel(bar, kDialDark, kBarSize.y * 0.5f);
    Image* fill = UiKit::AddImage(UiKit::Fill(bar, "Fill", Vector2(kBarInset), Vector2(kBarInset)),
                                  "", Rgb(236, 48, 56));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    UiKit::AddLabel(bar, "Label", {0.5f, 1.0f}, {300.0f, 60.0f}, {0.0f, 32.0f}, "BOSS",
                    UiKit::Title(44));
    auto* health = bar->AddComponent<HPBarVisual>();
    health->_mainBar = fill;
    bar->SetActive(false);
    out.healthBar = health;
    return out;
}

}  // namespace BossBoardArt

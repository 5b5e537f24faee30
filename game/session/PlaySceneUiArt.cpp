/*
 * Assembles the overlay's object tree from UiKit pieces and hands each controller the objects it
 * drives. BuildPlaySceneUi switches the overlay off, calls one builder per part, stores what they
 * return in the menu state, the upgrades controller and the scene's UI controller, and switches
 * the overlay on at the end. The coin, map, upgrade and wheel builders repeat that pattern on a
 * smaller scale: node off, component added, fields filled, node on. Siblings draw in the order
 * they are created, so the order of calls is also the order of layers.
 */
#include "game/session/PlaySceneUiArt.h"

#include <string>

#include "game/art/UiBurst.h"
#include "game/art/UiKit.h"
#include "game/session/CoinUIController.h"
#include "game/session/ColorWheelController.h"
#include "game/session/GamePlayUIState.h"
#include "game/session/MainMenuUIState.h"
#include "game/session/PlaySceneDebugArt.h"
#include "game/session/PlaySceneUIController.h"
#include "game/session/PlayerData.h"
#include "game/session/PlayerUpgradesUIController.h"
#include "game/session/ProgressMapBar.h"
#include "game/session/UpgradeButtonMotion.h"
#include "game/session/UpgradeButtonUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "utils/CanvasSafeAreaResizer.h"

using namespace UiKit;

namespace {

// Layout, in canvas units of the 1080 x 1920 reference. The top row and the title hang from the
// top edge, the upgrades and hints stand on the bottom edge, the wheel on the right edge's
// middle: the extra height of a tall phone opens up between them, the extra width of a tablet
// at the sides. The edges are those of the safe area (a notch, rounded corners and system bars
// left out); only the backdrops cover the whole screen.
constexpr float kTopRowY = -110.0f;
constexpr float kCornerButton = 150.0f;
// Offsets run to a part's centre. The 150-unit button centred 120 units in keeps 120 - 75 = 45
// units from the left edge; the coin counter, 320 wide and centred 200 in, keeps 40 from the
// right.
constexpr Vector2 kSettingAt{120.0f, kTopRowY};
constexpr Vector2 kCoinSize{320.0f, 110.0f};
constexpr Vector2 kCoinAt{-200.0f, kTopRowY};
constexpr float kTitleY = -270.0f;
constexpr float kMapY = -420.0f;
constexpr float kMapStep = 88.0f;
constexpr float kThemeIconX = 430.0f;
constexpr Vector2 kUpgradeSize{450.0f, 330.0f};
// Centres at -245 and 245 with a width of 450 leave a gap of 40 units between the two buttons and
// put their outer edges at 470, inside the 540 of half the reference width.
constexpr float kUpgradeX = 245.0f;
// The banner ad takes the bottom strip of the screen (50 points: about 150 units on a phone), so
// the upgrades stand clear above it.
constexpr float kBannerClearance = 170.0f;
// Centre of the buttons: 170 + 165 + 10 = 345, so they span 180 to 510 units above the bottom
// edge. BuildUpgradePointer derives its own height from this value.
constexpr float kUpgradeY = kBannerClearance + kUpgradeSize.y * 0.5f + 10.0f;
// The hints just above the waiting crowd, which stands at the same share of any screen's
// height.
constexpr Vector2 kHintAnchor{0.5f, 0.58f};
constexpr float kWheelButton = 220.0f;
constexpr Vector2 kWheelAt{-150.0f, 300.0f};
// The same height as the menu's title, so the run's bar and the menu are not meant to show
// together.
constexpr float kRunBarY = -270.0f;
constexpr Vector2 kRunBarSize{640.0f, 60.0f};

// How far the pointer's dimming reaches past the safe area it is laid out in, so that it covers
// the notch and the bars too.
constexpr float kDimmingBleed = 1000.0f;

const Color kDimDot{0.22f, 0.20f, 0.36f, 1.0f};
const Color kIconDim{0.85f, 0.86f, 0.90f, 1.0f};

// A band of `height` along the top (or bottom) edge, darker towards the edge: stacked strips of
// a faint shade.
void EdgeShade(GameObject* parent, const char* name, bool top, float height) {
    // The strips all start at the edge and get shorter: for a height of 620 they are 620, 558 and
    // so on down to 62 units. At the edge all ten overlap, which adds up to 1 - 0.965^10, about
    // 30% shade; at the far end only one is left, at 3.5%.
    constexpr int kStrips = 10;
    for (int i = 0; i < kStrips; ++i) {
        const float h = height * static_cast<float>(kStrips - i) / kStrips;
        // The offset of half the strip's own height keeps its outer side on the screen edge
        // whatever its height. The width of 4000 is far beyond the reference 1080, so wide screens
        // are covered too.
        GameObject* strip =
            Node(parent, std::string(name) + std::to_string(i), {0.5f, top ? 1.0f : 0.0f},
                 {4000.0f, h}, {0.0f, (top ? -0.5f : 0.5f) * h});
        AddImage(strip, "", Colors::Ink.WithAlpha(0.035f));
    }
}

Image* Disc(GameObject* parent, const std::string& name, float size, Vector2 offset, Color color,
            Vector2 anchor = {0.5f, 0.5f}) {
    return AddImage(Node(parent, name, anchor, Vector2(size), offset), "UI/Circle", color);
}

// A hand that slides from side to side, forever, over a faint track.
void SlidingHand(GameObject* parent, float reach, float size, Vector2 at) {
    // The track is 30 units longer at each end than the hand's travel: a reach of 170 gives a
    // track of 400 for a travel of 340.
    GameObject* track = Node(parent, "Track", {0.5f, 0.5f}, {2.0f * reach + 60.0f, 16.0f}, at);
    AddPanel(track, Colors::White.WithAlpha(0.55f), 8.0f);
    // The hand starts at the left end of its travel, and its centre hangs 0.35 of its size below
    // the track. The tween's target must use the same drop, or the hand would slide at a slant.
    Image* hand = AddIcon(parent, "Hand", Icon::Hand, size, {0.5f, 0.5f},
                          at + Vector2(-reach, -0.35f * size));
    // With Yoyo the hand returns along the same path instead of jumping back to the left; one full
    // sweep there and back takes 1.8 seconds.
    DOAnchorPos(hand->gameObject()->GetComponent<RectTransform>(),
                at + Vector2(reach, -0.35f * size), 0.9f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

GameObject* BuildSettingButton(GameObject* menu) {
    GameObject* slot = Node(menu, "SettingSlot", {0.0f, 1.0f}, Vector2(kCornerButton), kSettingAt);
    ButtonParts button = AddButton(slot, "SettingButton", {0.5f, 0.5f}, Vector2(kCornerButton),
                                   Vector2(0.0f), PurpleButton());
    AddIcon(button.face, "Gear", Icon::Settings, 96.0f, {0.5f, 0.5f});
    // The slot holds the corner position and the returned button rests in it at offset zero, so
    // the button can be moved or hidden without losing its place.
    return button.root;
}

GameObject* BuildCoinCounter(GameObject* menu) {
    GameObject* slot = Node(menu, "CoinSlot", {1.0f, 1.0f}, kCoinSize, kCoinAt);
    GameObject* coinUI = Node(slot, "CoinUI", {0.5f, 0.5f}, kCoinSize);
    // Off while the controller's fields are still empty, so that it cannot wake unwired. Under
    // BuildPlaySceneUi the overlay is off as well, and the real waking waits for that to be
    // switched on; this toggle keeps the builder correct under an active parent too.
    coinUI->SetActive(false);
    GameObject* punched = Fill(coinUI, "CoinParent");
    AddPanel(Fill(punched, "Back", {40.0f, 8.0f}, {0.0f, 8.0f}), Colors::PanelDark, 47.0f);
    AddIcon(punched, "CoinIcon", Icon::Coin, 110.0f, {0.0f, 0.5f}, {55.0f, 0.0f});
    TextStyle style = Body(62);
    style.alignment = TextAnchor::MiddleCenter;
    Text* text =
        AddLabel(punched, "CoinText", {0.5f, 0.5f}, {200.0f, 100.0f}, {40.0f, 0.0f}, "0", style);
    auto* coins = coinUI->AddComponent<CoinUIController>();
    coins->_coinText = text;
    // The controller gets the inner node holding panel, icon and text, so scaling it changes all
    // three together and leaves the counter's own object alone.
    coins->_coinParent = punched;
    coinUI->SetActive(true);
    return coinUI;
}

GameObject* BuildProgressMap(GameObject* menu) {
    GameObject* map = Node(menu, "ProgressMap", {0.5f, 1.0f}, {1000.0f, 150.0f}, {0.0f, kMapY});
    map->SetActive(false);
    auto* bar = map->AddComponent<ProgressMapBar>();
    // Centres eight dots on the map: they run from -308 to 308 in steps of 88. The line behind
    // them is 656 long and reaches 20 units past the centres of the outer two.
    const float first = -3.5f * kMapStep;
    GameObject* line = Node(map, "Line", {0.5f, 0.5f}, {7.0f * kMapStep + 40.0f, 18.0f});
    AddPanel(line, Colors::Ink.WithAlpha(0.75f), 9.0f);
    for (int i = 0; i < ProgressMapBar::INDICATOR_COUNT; ++i) {
        // The fourth and eighth stages of a block end in a boss: their dots are larger.
        const bool boss = (i + 1) % 4 == 0;
        const float dot = boss ? 58.0f : 40.0f;
        const Vector2 at{first + kMapStep * static_cast<float>(i), 0.0f};
        // The ring is created before its dot and is 16 units wider, which leaves a dark rim of 8
        // units around it. Only the dot goes into the bar's list, in stage order, so the list
        // index is the stage's place in the block.
        Disc(map, "Ring" + std::to_string(i), dot + 16.0f, at, Colors::Ink);
        bar->_singleLevelIndicators.push_back(
            Disc(map, "Level" + std::to_string(i), dot, at, kDimDot));
    }
    // Created after the dots, so it covers the one it stands on. It starts at the map's centre,
    // halfway between the fourth and fifth dots (-44 and 44), and marks no stage until it is
    // moved.
    Image* marker = Disc(map, "CurrentLevel", 62.0f, Vector2(0.0f), Colors::Gold);
    Disc(marker->gameObject(), "Ring", 30.0f, Vector2(0.0f), Colors::White);
    bar->_currentLevelIndicator = marker;
    // Left is the current theme, right the next one. Each is three stacked discs of 130, 112 and
    // 104 units, of which only the innermost is handed to the bar. At 430 the frame begins at 365,
    // clear of the last boss ring, which ends at 345.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -kThemeIconX : kThemeIconX;
        Disc(map, side == 0 ? "ThemeFrame" : "NextThemeFrame", 130.0f, {x, 0.0f}, Colors::White);
        Disc(map, side == 0 ? "ThemeRim" : "NextThemeRim", 112.0f, {x, 0.0f}, Colors::Ink);
        Image* icon = AddImage(Node(map, side == 0 ? "ThemeIcon" : "NextThemeIcon", {0.5f, 0.5f},
                                    Vector2(104.0f), {x, 0.0f}),
                               "", Colors::Grey);
        (side == 0 ? bar->_currentThemeIcon : bar->_nextThemeIcon) = icon;
    }
    map->SetActive(true);
    return map;
}

// The two handles a finished upgrade button is wired by: the menu state takes the object,
// PlayerUpgradesUIController takes the controller on it.
struct UpgradeArt {
    GameObject* button = nullptr;  // the object holding the button, in its container
    UpgradeButtonUIController* look = nullptr;
};

UpgradeArt BuildUpgradeButton(GameObject* menu, const char* name, const char* caption, Icon icon,
                              float x) {
    // The container carries the place on the screen and stays still; the button inside it is what
    // the motion component wiggles.
    GameObject* container =
        Node(menu, std::string(name) + "Container", {0.5f, 0.0f}, kUpgradeSize, {x, kUpgradeY});
    ButtonParts parts =
        AddButton(container, name, {0.5f, 0.5f}, kUpgradeSize, Vector2(0.0f), GreenButton());
    GameObject* root = parts.root;
    root->SetActive(false);
    GameObject* face = parts.face;
    AddLabel(face, "Caption", {0.5f, 0.87f}, {400.0f, 60.0f}, Vector2(0.0f), caption, Body(46));
    Image* mainIcon = AddIcon(face, "Icon", icon, 112.0f, {0.5f, 0.6f});
    Text* level =
        AddLabel(face, "Level", {0.5f, 0.35f}, {400.0f, 60.0f}, Vector2(0.0f), "LEVEL 1", Body(50));

    // The price row and the advert badge below occupy the same spot on the face, so only one of
    // them should be active at a time. The price is the one shown at first.
    GameObject* price = Node(face, "Price", {0.5f, 0.13f}, {400.0f, 72.0f});
    Image* gold = AddIcon(price, "Coin", Icon::Coin, 64.0f, {0.5f, 0.5f}, {-95.0f, 0.0f});
    TextStyle priceStyle = Body(58);
    priceStyle.alignment = TextAnchor::MiddleLeft;
    Text* priceText =
        AddLabel(price, "PriceText", {0.5f, 0.5f}, {220.0f, 72.0f}, {60.0f, 0.0f}, "0", priceStyle);

    GameObject* ad = Node(face, "WatchAd", {0.5f, 0.13f}, {400.0f, 72.0f});
    AddPanel(Node(ad, "Badge", {0.5f, 0.5f}, {250.0f, 72.0f}), Colors::OrangeBase, 36.0f);
    AddIcon(ad, "AdIcon", Icon::Ad, 58.0f, {0.5f, 0.5f}, {-75.0f, 0.0f});
    TextStyle adStyle = Body(50);
    adStyle.alignment = TextAnchor::MiddleLeft;
    AddLabel(ad, "Free", {0.5f, 0.5f}, {150.0f, 72.0f}, {35.0f, 0.0f}, "FREE", adStyle);
    ad->SetActive(false);

    // A green arrow over the corner, bobbing while the upgrade is affordable.
    GameObject* arrow = Node(container, "Arrow", {1.0f, 1.0f}, Vector2(84.0f), {-30.0f, -10.0f});
    Disc(arrow, "Back", 84.0f, Vector2(0.0f), Colors::GreenBase);
    Image* chevron = AddIcon(arrow, "Chevron", Icon::Next, 56.0f, {0.5f, 0.5f});
    // A positive turn about z is counter-clockwise, so a chevron that points right ends up
    // pointing up.
    chevron->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});

    // The same two animators go to the motion component here and to the look controller below, so
    // both act on one shared animation state.
    auto* animator = root->AddComponent<Animator>();
    auto* arrowAnimator = arrow->AddComponent<Animator>();
    auto* motion = root->AddComponent<UpgradeButtonMotion>();
    motion->_animator = animator;
    motion->_wiggled = root;
    motion->_arrowAnimator = arrowAnimator;
    motion->_arrow = arrow->GetComponent<RectTransform>();

    auto* look = root->AddComponent<UpgradeButtonUIController>();
    look->_button = parts.button;
    look->_backGround = parts.faceImage;
    look->_backGroundBase = parts.baseImage;
    // Both the affordable and the unaffordable look reuse the sprites the button was built with,
    // so the two states differ in tint alone.
    const std::string face0 = parts.faceImage->sprite(), base0 = parts.baseImage->sprite();
    look->_enoughBackGround = {face0, Colors::Green};
    look->_notEnoughBackGround = {face0, Colors::Grey};
    look->_enoughBackGroundBase = {base0, Colors::GreenBase};
    look->_notEnoughBackGroundBase = {base0, Colors::GreyBase};
    look->_mainIcon = mainIcon;
    look->_enoughMainIcon = {mainIcon->sprite(), Colors::White};
    look->_notEnoughMainIcon = {mainIcon->sprite(), kIconDim};
    look->_goldIcon = gold;
    look->_enoughGoldIcon = {gold->sprite(), Colors::White};
    look->_notEnoughGoldIcon = {gold->sprite(), Colors::White.WithAlpha(0.6f)};
    look->_watchAdObject = ad;
    look->_priceObject = price;
    look->_levelText = level;
    look->_priceText = priceText;
    look->_upgradeParticle = AddBurst(root, "UpgradeBurst", Colors::Gold, 12, 260.0f);
    look->_animator = animator;
    look->_arrowAnimator = arrowAnimator;
    root->SetActive(true);
    return {root, look};
}

GameObject* BuildColorWheel(GameObject* menu, const PlayerData& playerData) {
    GameObject* slot = Node(menu, "ColorSlot", {1.0f, 0.5f}, Vector2(kWheelButton), kWheelAt);
    GameObject* root = Node(slot, "PickColorButton", {0.5f, 0.5f}, Vector2(kWheelButton));
    root->SetActive(false);
    // A transparent disc over the whole button takes the presses, and the visible discs above it
    // need no part in that.
    Image* hit = AddImage(root, "UI/Circle", Color::clear());
    hit->SetRaycastTarget(true);
    auto* button = root->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    Disc(root, "Base", kWheelButton, {0.0f, -10.0f}, Colors::Ink);
    Disc(root, "Face", kWheelButton - 8.0f, {0.0f, 0.0f}, Colors::White);

    // Segment i spans 36 degrees clockwise from the top turned clockwise by i segments, so that
    // the wheel turned counter-clockwise by the middle of segment c brings c under the pointer.
    const float wheelSize = kWheelButton - 36.0f;
    GameObject* wheel = Node(root, "Wheel", {0.5f, 0.5f}, Vector2(wheelSize));
    // With no colours the loop does not run, so the divisions by n are never reached with zero.
    const int n = static_cast<int>(playerData._stickmanColors.size());
    for (int i = 0; i < n; ++i) {
        const auto& material = playerData._stickmanColors[static_cast<size_t>(i)];
        // A missing material still gets a wedge, in grey, so that segment i goes on standing for
        // colour index i.
        const Color color = material != nullptr ? material->GetColor("_Color") : Colors::Grey;
        GameObject* go =
            Node(wheel, "Segment" + std::to_string(i), {0.5f, 0.5f}, Vector2(wheelSize));
        // Negative z turns clockwise. With ten colours segment 3 is turned by -108 degrees and
        // spans 108 to 144 clockwise from the top, so turning the wheel 126 degrees
        // counter-clockwise puts its middle under the pointer.
        go->transform()->SetLocalEulerAngles(
            {0.0f, 0.0f, -360.0f * static_cast<float>(i) / static_cast<float>(n)});
        // Full opacity whatever the material's alpha, or the white face would show through the
        // wedge.
        Image* wedge = AddImage(go, "UI/Circle", color.WithAlpha(1.0f));
        wedge->SetType(Image::Type::Filled);
        wedge->SetFillMethod(Image::FillMethod::Radial360);
        // For Radial360, origin 2 is the top. Each wedge is a full disc cut down to 1/n of its
        // circle, so its turn alone decides which part it covers.
        wedge->SetFillOrigin(2);
        wedge->SetFillClockwise(true);
        wedge->SetFillAmount(1.0f / static_cast<float>(n));
    }
    Disc(wheel, "Hub", 44.0f, Vector2(0.0f), Colors::White);
    Disc(wheel, "HubDot", 20.0f, Vector2(0.0f), Colors::Ink);
    // The pointer: a dark diamond over the top of the wheel.
    GameObject* pointer = Node(root, "Pointer", {0.5f, 1.0f}, Vector2(40.0f), {0.0f, -14.0f});
    AddImage(pointer, "", Colors::Ink);
    pointer->transform()->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});

    GameObject* adIcon = Node(root, "AdIcon", {1.0f, 0.0f}, {96.0f, 70.0f}, {-14.0f, 18.0f});
    AddPanel(adIcon, Colors::Orange, 30.0f);
    AddIcon(adIcon, "Mark", Icon::Ad, 52.0f, {0.5f, 0.5f});
    adIcon->SetActive(false);
    AddLabel(root, "Caption", {0.5f, 0.0f}, {260.0f, 64.0f}, {0.0f, -30.0f}, "COLOR", Body(46));

    auto* wheelController = root->AddComponent<ColorWheelController>();
    wheelController->_button = button;
    wheelController->_wheel = wheel;
    wheelController->_wheelParticle = AddBurst(root, "WheelBurst", Colors::Gold, 12, 230.0f);
    wheelController->_adIcon = adIcon;
    // With fewer than two colours there is nothing to spin between, and the controller keeps its
    // own default count.
    if (n >= 2) wheelController->_maxNumberOfColor = n;
    root->SetActive(true);
    return root;
}

GameObject* BuildGeneralHint(GameObject* menu) {
    // Left active, unlike the first-stage hint and the upgrade pointer, so this is the hint that
    // shows unless the menu state switches it.
    GameObject* hint = Node(menu, "InstructionUI", kHintAnchor, {760.0f, 260.0f});
    AddLabel(hint, "Text", {0.5f, 0.5f}, {760.0f, 110.0f}, {0.0f, -70.0f}, "HOLD TO RUN",
             Title(88));
    SlidingHand(hint, 170.0f, 130.0f, {0.0f, 60.0f});
    return hint;
}

// Stage 1 shows nothing else: the hand sweeps over the crowd, the words stand under its feet.
GameObject* BuildFirstLevelHint(GameObject* menu) {
    // Fills the menu because its parts hang from two anchors, the hand from the crowd's height and
    // the words from the bottom edge, yet one object must switch them together. The words stand
    // 200 and 300 units up, where the upgrade buttons also are, so the two should not show at
    // once.
    GameObject* hint = Fill(menu, "FirstLevelInstructionUI");
    GameObject* hand = Node(hint, "Sweep", kHintAnchor, {960.0f, 260.0f});
    SlidingHand(hand, 260.0f, 160.0f, Vector2(0.0f));
    AddLabel(hint, "Title", {0.5f, 0.0f}, {1000.0f, 130.0f}, {0.0f, 300.0f}, "HOLD & SWIPE",
             Title(110));
    AddLabel(hint, "Subtitle", {0.5f, 0.0f}, {1000.0f, 80.0f}, {0.0f, 200.0f},
             "TO STEER YOUR CROWD", Body(58));
    hint->SetActive(false);
    return hint;
}

GameObject* BuildUpgradePointer(GameObject* menu, float x) {
    // The height comes to 345 + 165 + 110 = 620 units, so the 170-unit hand ends 25 units above
    // the button's top at 510. `x` must be the centre of the button it points at.
    GameObject* pointer = Node(menu, "UpgradeInstruction", {0.5f, 0.0f}, Vector2(170.0f),
                               {x, kUpgradeY + kUpgradeSize.y * 0.5f + 110.0f});
    Image* hand = AddIcon(pointer, "Hand", Icon::Hand, 170.0f, {0.5f, 0.5f});
    // Pointing down at the button.
    hand->transform()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    pointer->SetActive(false);
    return pointer;
}

GamePlayUIState* BuildRunBar(GameObject* overlay) {
    GameObject* run = Fill(overlay, "GamePlay");
    // Stays off on return: the overlay's switching on does not wake this state, which waits until
    // the run's interface is activated.
    run->SetActive(false);
    auto* state = run->AddComponent<GamePlayUIState>();
    // The shift of 40 units balances the badge, which sticks out 82 units at the left: the bar
    // spans -280 to 360, and with the badge the whole spans -362 to 360, nearly centred.
    GameObject* bar = Node(run, "ProgressBar", {0.5f, 1.0f}, kRunBarSize, {40.0f, kRunBarY});
    AddPanel(Fill(bar, "Back"), Colors::PanelDark, 30.0f);
    GameObject* fillNode = Fill(bar, "Fill", Vector2(10.0f), Vector2(10.0f));
    Image* fill = AddImage(fillNode, "UI/Bar", Colors::Green);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // For a horizontal fill, origin 0 is the left end, so the bar grows to the right from empty.
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0.0f);
    // The level number in a gold badge at the bar's left end.
    GameObject* badge = Node(bar, "LevelBadge", {0.0f, 0.5f}, Vector2(124.0f), {-20.0f, 0.0f});
    Disc(badge, "Rim", 124.0f, Vector2(0.0f), Colors::Ink);
    Disc(badge, "Face", 104.0f, Vector2(0.0f), Colors::Gold);
    Text* level =
        AddLabel(badge, "Level", {0.5f, 0.5f}, {124.0f, 100.0f}, Vector2(0.0f), "1", Title(64));
    state->_progressBar = bar;
    state->_currentLevelText = level;
    state->_progressBarFill = fill;
    return state;
}

}  // namespace

void BuildPlaySceneUi(Canvas& canvas, const PlayerData& playerData) {
    if (auto* scaler = canvas.gameObject()->GetComponent<CanvasScaler>()) {
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        // Expand takes the smaller of the two scale factors, so the canvas never gets smaller than
        // the reference in either direction. A 1080 x 2400 screen gives 1080 x 2400 units, a 1536
        // x 2048 one gives 1440 x 1920.
        scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    }
    GameObject* overlay = Fill(canvas.gameObject(), "PlaySceneUI");
    overlay->SetActive(false);  // wired before it wakes
    auto* controller = overlay->AddComponent<PlaySceneUIController>();

    // The menu's shading over the whole screen; the menu and the run's interface inside the safe
    // area.
    GameObject* background = Fill(overlay, "BackGround");
    EdgeShade(background, "Top", true, 620.0f);
    EdgeShade(background, "Bottom", false, 760.0f);
    GameObject* safeArea = Fill(overlay, "SafeArea");
    auto* resizer = canvas.gameObject()->AddComponent<Kestrelway::Utils::CanvasSafeAreaResizer>();
    resizer->safeAreaTransform = safeArea->GetComponent<RectTransform>();

    GameObject* menu = Fill(safeArea, "MainMenu");
    // The menu's own object is not switched off, so only the inactive overlay keeps this state
    // asleep until the fields below are filled.
    auto* state = menu->AddComponent<MainMenuUIState>();
    // The negative margins push it 1000 units past each side of the menu. It is created before the
    // menu's other parts and so lies beneath them.
    GameObject* dimming =
        Fill(menu, "InstructionBG", Vector2(-kDimmingBleed), Vector2(-kDimmingBleed));
    AddImage(dimming, "", Colors::Shade);
    dimming->SetActive(false);

    state->_backGround = background;
    state->_instructionBG = dimming;
    state->_settingButton = BuildSettingButton(menu);
    state->_coinUI = BuildCoinCounter(menu);
    state->_currentLevelText = AddLabel(menu, "LevelText", {0.5f, 1.0f}, {900.0f, 160.0f},
                                        {0.0f, kTitleY}, "Level 1", Title(116));
    state->_progressMap = BuildProgressMap(menu);
    state->_instructionUI = BuildGeneralHint(menu);
    state->_firstLevelInstructionUI = BuildFirstLevelHint(menu);
    state->_pickColorButton = BuildColorWheel(menu, playerData);

    // A bare holder for the controller. The buttons are built directly under the menu, because the
    // menu state handles them one by one.
    GameObject* upgradesObject = Node(menu, "PlayerUpgrades", {0.5f, 0.0f}, Vector2(10.0f));
    upgradesObject->SetActive(false);
    auto* upgrades = upgradesObject->AddComponent<PlayerUpgradesUIController>();
    const UpgradeArt unit =
        BuildUpgradeButton(menu, "UnitUpgradeButton", "UNITS", Icon::Unit, -kUpgradeX);
    const UpgradeArt income =
        BuildUpgradeButton(menu, "IncomeUpgradeButton", "INCOME", Icon::Income, kUpgradeX);
    upgrades->_unitUpgradeButton = unit.look;
    upgrades->_incomeUpgradeButton = income.look;
    upgradesObject->SetActive(true);
    state->_unitUpgradeButton = unit.button;
    state->_incomeUpgradeButton = income.button;
    // Takes the same x as the units button, so the hand stands over that one.
    state->_upgradeInstruction = BuildUpgradePointer(menu, -kUpgradeX);

    controller->_mainMenuState = state;
    controller->_gamePlayState = BuildRunBar(safeArea);
    BuildPlaySceneDebugStrip(safeArea);
    // Must come last: this is when the components wake, and they expect their references to be set
    // by then.
    overlay->SetActive(true);
}

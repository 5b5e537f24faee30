#include "game/session/ResultScreensArt.h"

#include <string>
#include <vector>

#include "game/art/GaugeDial.h"
#include "game/art/UiCoinBurst.h"
#include "game/art/UiConfetti.h"
#include "game/art/UiKit.h"
#include "game/session/LoseSceneController.h"
#include "game/session/WinSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/ScenesManager/SceneAnimation.h"
#include "shell/SimpleAnimation/SimpleAnimFade.h"
#include "shell/SimpleAnimation/SimpleAnimObject.h"
#include "utils/CanvasSafeAreaResizer.h"

namespace {

namespace C = UiKit::Colors;
using UiKit::Icon;

constexpr Vector2 kCentre{0.5f, 0.5f};

// Where the three blocks of a result screen sit, from the screen's centre.
constexpr float kTitleY = 640.0f;
constexpr float kRewardY = 60.0f;
constexpr float kButtonsY = -560.0f;

// The title ribbon.
constexpr Vector2 kRibbonSize{860.0f, 190.0f};
// Its folded ends, tucked behind the band, stop inside the narrowest screen (1080 wide).
constexpr Vector2 kRibbonEndSize{150.0f, 140.0f};
constexpr float kRibbonEndX = 450.0f;
constexpr float kRibbonDepth = 16.0f;

// The boss dial: its centre in the reward block, its radius, the hub, the rim and the labels.
constexpr float kDialY = -170.0f;
constexpr float kDialRadius = 400.0f;
constexpr float kDialRim = 20.0f;
constexpr float kHubRadius = 110.0f;
constexpr float kLabelRadius = 300.0f;
constexpr float kArrowLength = 360.0f;
constexpr float kArrowWidth = 30.0f;
constexpr float kArrowOutline = 8.0f;

const Color kDialDark = Color::FromBytes(46, 34, 72);
const Color kX2 = Color::FromBytes(255, 140, 40);
const Color kX5 = Color::FromBytes(70, 205, 100);
const Color kX3 = Color::FromBytes(60, 160, 255);

RectTransform* Rect(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

// A title on a ribbon: a lighter band on a darker one, its ends folded behind.
GameObject* Ribbon(GameObject* parent, const std::string& name, const std::string& text, Color face,
                   Color base, int fontSize) {
    GameObject* ribbon = UiKit::Node(parent, name, kCentre, kRibbonSize);
    // The ribbon's folded ends, tucked behind the band.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* end = UiKit::Node(ribbon, side < 0.0f ? "EndLeft" : "EndRight", kCentre,
                                      kRibbonEndSize, {side * kRibbonEndX, -40.0f});
        UiKit::AddPanel(end, base, 24.0f);
    }
    UiKit::AddPanel(UiKit::Fill(ribbon, "Base"), base, 36.0f);
    UiKit::AddPanel(UiKit::Fill(ribbon, "Face", {0.0f, kRibbonDepth}, Vector2(0.0f)), face, 36.0f);
    UiKit::AddLabel(ribbon, "Text", kCentre, kRibbonSize - Vector2(60.0f, 0.0f),
                    {0.0f, kRibbonDepth * 0.5f}, text, UiKit::Title(fontSize));
    return ribbon;
}

// Three stars over a ribbon, the middle one higher and larger.
void Stars(GameObject* parent, Color tint) {
    const struct {
        float x, y, size, tilt;
    } stars[] = {{-210.0f, 150.0f, 130.0f, 14.0f},
                 {0.0f, 185.0f, 170.0f, 0.0f},
                 {210.0f, 150.0f, 130.0f, -14.0f}};
    int i = 0;
    for (const auto& s : stars) {
        Image* star = UiKit::AddIcon(parent, "Star" + std::to_string(i++), Icon::Star, s.size,
                                     kCentre, {s.x, s.y}, tint);
        star->transform()->SetLocalEulerAngles({0.0f, 0.0f, s.tilt});
    }
}

// A light card with a caption at its top.
GameObject* Card(GameObject* parent, const std::string& name, Vector2 size,
                 const std::string& caption) {
    GameObject* card = UiKit::Node(parent, name, kCentre, size);
    UiKit::AddPanel(UiKit::Fill(card, "Shadow", {0.0f, -14.0f}, {0.0f, 14.0f}),
                    Color(0.0f, 0.0f, 0.0f, 0.25f), 48.0f);
    UiKit::AddPanel(UiKit::Fill(card, "Face"), C::PanelLight, 48.0f);
    UiKit::AddLabel(card, "Caption", {0.5f, 1.0f}, {size.x - 80.0f, 90.0f}, {0.0f, -70.0f}, caption,
                    UiKit::Plain(52, C::GreyBase));
    return card;
}

// A coin and an amount side by side around `offset`; answers the amount's text.
Text* CoinAmount(GameObject* parent, Vector2 offset, float coinSize, const UiKit::TextStyle& style,
                 float textWidth) {
    const float gap = 24.0f;
    const float width = coinSize + gap + textWidth;
    UiKit::AddIcon(parent, "Coin", Icon::Coin, coinSize, kCentre,
                   offset + Vector2(-width * 0.5f + coinSize * 0.5f, 0.0f));
    UiKit::TextStyle left = style;
    left.alignment = TextAnchor::MiddleLeft;
    return UiKit::AddLabel(parent, "Amount", kCentre, {textWidth, coinSize * 1.3f},
                           offset + Vector2(width * 0.5f - textWidth * 0.5f, 0.0f), "0", left);
}

// A soft light behind a card.
void Glow(GameObject* parent, float size, Color tint) {
    UiKit::AddIcon(parent, "Glow", Icon::Glow, size, kCentre, Vector2(0.0f), tint);
}

// The root of a scene with its controller and its canvas. With `safeAreaOut`, a panel over the
// canvas kept inside the screen's safe area, for what must not sit under a notch or a bar.
template <class ControllerType>
ControllerType* SceneRoot(const char* name, int sortingOrder, GameObject** canvasOut,
                          GameObject** safeAreaOut = nullptr) {
    GameObject* root = GameObject::Create(name);
    auto* controller = root->AddComponent<ControllerType>();
    Canvas* canvas = UiKit::AddScreenCanvas(root, "Canvas", sortingOrder);
    controller->SetCanvas(canvas);
    // The run behind dims, so that the screen reads over any road and the run's own bar and
    // counters step back; it also keeps taps off the play scene's interface.
    Image* dim = UiKit::AddImage(UiKit::Fill(canvas->gameObject(), "Dim"), "",
                                 Color(0.05f, 0.04f, 0.12f, 0.45f));
    dim->SetRaycastTarget(true);
    *canvasOut = canvas->gameObject();
    if (safeAreaOut != nullptr) {
        *safeAreaOut = UiKit::Fill(canvas->gameObject(), "SafeArea");
        auto* resizer =
            canvas->gameObject()->AddComponent<Kestrelway::Utils::CanvasSafeAreaResizer>();
        resizer->safeAreaTransform = Rect(*safeAreaOut);
    }
    return controller;
}

// A result screen fades in when it is added and out when it is closed: a fade of the canvas's
// opacity group, driven by the controller's scene animation. It runs on real time, as the scene
// stack's own fades do: the stack keeps input off until the screen reports itself shown.
constexpr float kScreenFadeSeconds = 0.25f;

void FadeInAndOut(Kestrelway::ScenesManager::Controller* controller, GameObject* canvas) {
    namespace Anim = Kestrelway::SimpleAnimation;
    canvas->AddComponent<CanvasGroup>();
    auto* fade = canvas->AddComponent<Anim::SimpleAnimFade>();
    fade->timeDuration = kScreenFadeSeconds;
    fade->triggerAnim = Anim::TimeTriggerAnim::NotSet;
    fade->ignoreTimeScale = true;
    auto* animation = canvas->AddComponent<Kestrelway::ScenesManager::SceneAnimation>();
    animation->animObject = canvas->AddComponent<Anim::SimpleAnimObject>();
    controller->sceneAnimation = animation;
}

// ---------------------------------------------------------------------------------------------
// The win screen.

// The multiplier dial with its arrow, its zones exactly as the multiplier reads the arrow;
// answers the arrow.
GameObject* Dial(GameObject* parent) {
    using W = WinSceneController;
    GaugeDial::Style style;
    style.radius = kDialRadius;
    style.rim = kDialRim;
    style.hubRadius = kHubRadius;
    style.labelRadius = kLabelRadius;
    style.needleLength = kArrowLength;
    style.needleWidth = kArrowWidth;
    style.needleOutline = kArrowOutline;
    style.dark = kDialDark;
    style.capDot = C::Gold;
    const float low = W::ARROW_END_ANGLE, high = W::ARROW_START_ANGLE;
    const std::vector<GaugeDial::Zone> zones = {
        {"ZoneX2", W::X2_ZONE_FROM, high, kX2, "x2", 84},
        {"ZoneX5", W::X5_ZONE_FROM, W::X2_ZONE_FROM, kX5, "x5", 84},
        {"ZoneX3", low, W::X5_ZONE_FROM, kX3, "x3", 84},
    };
    return GaugeDial::Build(parent, kCentre, {0.0f, kDialY}, style, zones, low, high).needle;
}

// A button that is only its caption.
Button* CaptionButton(GameObject* parent, const std::string& name, Vector2 offset,
                      const std::string& caption, Text** text) {
    GameObject* go = UiKit::Node(parent, name, kCentre, {460.0f, 110.0f}, offset);
    Image* hit = UiKit::AddImage(go, "", Color::clear());
    hit->SetRaycastTarget(true);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    *text = UiKit::AddText(UiKit::Fill(go, "Caption"), caption, UiKit::Body(60));
    return button;
}

WinSceneController* BuildWin() {
    GameObject* canvas = nullptr;
    GameObject* safe = nullptr;
    auto* win = SceneRoot<WinSceneController>(
        "WinSceneController", ResultScreensArt::kResultSortingOrder, &canvas, &safe);
    FadeInAndOut(win, canvas);

    // Titles.
    GameObject* title = UiKit::Node(safe, "Title", kCentre, {1000.0f, 420.0f}, {0.0f, kTitleY});
    GameObject* normalTitle = UiKit::Node(title, "NormalWinTitle", kCentre, {1000.0f, 420.0f});
    Stars(normalTitle, C::Gold);
    Ribbon(normalTitle, "Ribbon", "LEVEL COMPLETE", C::Green, C::GreenBase, 96);
    GameObject* bossTitle = UiKit::Node(title, "BossWinTitle", kCentre, {1000.0f, 420.0f});
    Stars(bossTitle, C::Gold);
    Ribbon(bossTitle, "Ribbon", "VICTORY!", C::Purple, C::PurpleBase, 124);

    // Rewards.
    GameObject* reward = UiKit::Node(safe, "Reward", kCentre, {1000.0f, 900.0f}, {0.0f, kRewardY});
    GameObject* normalReward = UiKit::Node(reward, "NormalReward", kCentre, {1000.0f, 900.0f});
    Glow(normalReward, 1000.0f, C::Gold.WithAlpha(0.55f));
    GameObject* card = Card(normalReward, "Card", {760.0f, 400.0f}, "YOUR REWARD");
    Text* normalAmount =
        CoinAmount(card, {0.0f, -30.0f}, 150.0f, UiKit::Plain(150, C::Ink), 380.0f);

    GameObject* bossReward = UiKit::Node(reward, "BossReward", kCentre, {1000.0f, 900.0f});
    GameObject* pill =
        UiKit::Node(bossReward, "BossRewardPill", kCentre, {560.0f, 150.0f}, {0.0f, 370.0f});
    UiKit::AddPanel(pill, C::PanelDark, 75.0f);
    Text* bossAmount = CoinAmount(pill, Vector2(0.0f), 100.0f, UiKit::Title(96), 300.0f);
    GameObject* arrow = Dial(bossReward);

    // Buttons.
    GameObject* buttons =
        UiKit::Node(safe, "Buttons", kCentre, {1000.0f, 500.0f}, {0.0f, kButtonsY});
    GameObject* normalButtons =
        UiKit::Node(buttons, "NormalWinButtons", kCentre, {1000.0f, 500.0f});
    UiKit::ButtonParts next =
        UiKit::AddButton(normalButtons, "NextLevelButton", kCentre, {620.0f, 200.0f}, Vector2(0.0f),
                         UiKit::GreenButton(), "NEXT", 96);
    Rect(next.caption->gameObject())->SetAnchoredPosition({-40.0f, 0.0f});
    UiKit::AddIcon(next.face, "NextIcon", Icon::Next, 90.0f, kCentre, {170.0f, 0.0f});

    GameObject* bossButtons = UiKit::Node(buttons, "BossWinButtons", kCentre, {1000.0f, 500.0f});
    UiKit::ButtonParts claim =
        UiKit::AddButton(bossButtons, "ClaimRewardWithAdButton", kCentre, {700.0f, 220.0f},
                         {0.0f, 40.0f}, UiKit::GreenButton());
    UiKit::AddLabel(claim.face, "Caption", kCentre, {440.0f, 70.0f}, {50.0f, 48.0f}, "CLAIM",
                    UiKit::Body(52));
    Text* claimAmount = CoinAmount(claim.face, {50.0f, -28.0f}, 76.0f, UiKit::Body(84), 250.0f);
    // The ad mark: this costs an advert.
    GameObject* badge =
        UiKit::Node(claim.face, "AdMark", kCentre, {130.0f, 130.0f}, {-240.0f, 0.0f});
    UiKit::AddPanel(badge, C::PurpleBase, 36.0f);
    UiKit::AddIcon(badge, "Icon", Icon::Ad, 90.0f, kCentre);
    Text* noThanks = nullptr;
    Button* takePlain =
        CaptionButton(bossButtons, "LoseRewardButton", {0.0f, -170.0f}, "No thanks", &noThanks);

    // Effects over everything, and the corner where the coin counter sits (in the safe area, as
    // the play scene's counter does).
    GameObject* confettiObject = UiKit::Fill(canvas, "Confetti");
    auto* confetti = confettiObject->AddComponent<UiConfetti>();
    GameObject* target =
        UiKit::Node(safe, "CoinTarget", {1.0f, 1.0f}, Vector2(80.0f), {-150.0f, -110.0f});
    GameObject* burstObject = UiKit::Node(canvas, "CoinCollectedEffect", kCentre, Vector2(10.0f));
    auto* burst = burstObject->AddComponent<UiCoinBurst>();
    burst->_target = Rect(target);
    burst->_count = WinSceneController::COIN_PARTS;

    win->_title = title;
    win->_rewardUI = reward;
    win->_buttonsUI = buttons;
    win->_normalWinTitle = normalTitle;
    win->_normalReward = normalReward;
    win->_normalWinButtons = normalButtons;
    win->_normalNextLevelButton = next.button;
    win->_normalRewardText = normalAmount;
    win->_bossWinTitle = bossTitle;
    win->_bossReward = bossReward;
    win->_bossWinButtons = bossButtons;
    win->_claimRewardWithAd = claim.button;
    win->_loseRewardButton = takePlain;
    win->_loseItText = noThanks;
    win->_arrow = arrow;
    win->_bossRewardText = bossAmount;
    win->_bossClaimRewardText = claimAmount;
    win->_coinCollectedEffect = burst;
    win->_confetiEffect = confetti;
    return win;
}

// ---------------------------------------------------------------------------------------------
// The lose screen.

LoseSceneController* BuildLose() {
    GameObject* canvas = nullptr;
    GameObject* safe = nullptr;
    auto* lose = SceneRoot<LoseSceneController>(
        "LoseSceneController", ResultScreensArt::kResultSortingOrder, &canvas, &safe);
    FadeInAndOut(lose, canvas);

    GameObject* title = UiKit::Node(safe, "Title", kCentre, {1000.0f, 420.0f}, {0.0f, kTitleY});
    GameObject* normalTitle = UiKit::Node(title, "NormalLoseTitle", kCentre, {1000.0f, 420.0f});
    Ribbon(normalTitle, "Ribbon", "LEVEL FAILED", C::Red, Color::FromBytes(150, 40, 40), 112);
    GameObject* bossTitle = UiKit::Node(title, "BossLoseTitle", kCentre, {1000.0f, 420.0f});
    Ribbon(bossTitle, "Ribbon", "BOSS WON", C::Purple, C::PurpleBase, 120);

    GameObject* reward = UiKit::Node(safe, "Reward", kCentre, {1000.0f, 700.0f}, {0.0f, kRewardY});
    GameObject* normalReward = UiKit::Node(reward, "NormalLoseReward", kCentre, {1000.0f, 700.0f});
    GameObject* normalCard = Card(normalReward, "Card", {760.0f, 420.0f}, "SO CLOSE!");
    // A stickman fallen on his back.
    UiKit::AddIcon(normalCard, "Fallen", Icon::Unit, 170.0f, kCentre, {0.0f, 0.0f}, C::Grey)
        ->transform()
        ->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    UiKit::AddLabel(normalCard, "Hint", kCentre, {680.0f, 90.0f}, {0.0f, -130.0f},
                    "Grow a bigger crowd!", UiKit::Plain(56, C::Ink));

    GameObject* bossReward = UiKit::Node(reward, "BossLoseReward", kCentre, {1000.0f, 700.0f});
    Glow(bossReward, 900.0f, C::Gold.WithAlpha(0.4f));
    GameObject* bossCard = Card(bossReward, "Card", {760.0f, 400.0f}, "CONSOLATION");
    Text* amount = CoinAmount(bossCard, {0.0f, -30.0f}, 150.0f, UiKit::Plain(150, C::Ink), 300.0f);

    GameObject* buttons =
        UiKit::Node(safe, "Buttons", kCentre, {1000.0f, 400.0f}, {0.0f, kButtonsY});
    UiKit::ButtonParts again =
        UiKit::AddButton(buttons, "TryAgainButton", kCentre, {760.0f, 200.0f}, Vector2(0.0f),
                         UiKit::OrangeButton(), "TRY AGAIN", 80);
    Rect(again.caption->gameObject())->SetAnchoredPosition({60.0f, 0.0f});
    UiKit::AddIcon(again.face, "ReplayIcon", Icon::Replay, 96.0f, kCentre, {-270.0f, 0.0f});

    lose->_title = title;
    lose->_rewardUI = reward;
    lose->_buttonUI = buttons;
    lose->_normalLoseTitle = normalTitle;
    lose->_normalLoseReward = normalReward;
    lose->_bossLoseTitle = bossTitle;
    lose->_bossLoseReward = bossReward;
    lose->_rewardText = amount;
    lose->_tryAgainButton = again.button;
    return lose;
}

}  // namespace

namespace ResultScreensArt {

WinSceneController* BuildWinScene() {
    return BuildWin();
}
LoseSceneController* BuildLoseScene() {
    return BuildLose();
}
}  // namespace ResultScreensArt

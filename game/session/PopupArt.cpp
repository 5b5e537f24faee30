#include "game/session/PopupArt.h"

#include <string>

#include "game/art/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/Popups/NoInternetController.h"
#include "shell/Popups/NoticeController.h"
#include "shell/Popups/PolicyController.h"
#include "shell/Popups/PopupTemplateController.h"
#include "shell/Popups/SettingController.h"
#include "shell/Popups/TemplateController.h"
#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/SceneAnimation.h"
#include "shell/SimpleAnimation/SimpleAnimObject.h"
#include "shell/SimpleAnimation/SimpleAnimScale.h"

namespace {

namespace C = UiKit::Colors;
using UiKit::Icon;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr float kCardRadius = 56.0f;
// The title's band sits across the card's top edge.
constexpr float kBandHeight = 170.0f;
constexpr float kBandDepth = 14.0f;
constexpr float kPopSeconds = 0.25f;

// The root of a popup with its controller and its canvas, above the scene it opens over.
template <class ControllerType>
ControllerType* PopupRoot(const char* name, GameObject** canvasOut) {
    GameObject* root = GameObject::Create(name);
    auto* controller = root->AddComponent<ControllerType>();
    const int order =
        PopupArt::kPopupSortingOrder + Kestrelway::ScenesManager::Manager::GetTopSceneSortOrder();
    Canvas* canvas = UiKit::AddScreenCanvas(root, "Canvas", order);
    controller->SetCanvas(canvas);
    *canvasOut = canvas->gameObject();
    return controller;
}

// How a popup comes and goes: its card pops up from nothing and shrinks away, on real time, since
// some popups freeze the game. The card is the one animated element, so the scene stack hears
// once that it has shown or hidden.
void PopOnShowAndHide(Kestrelway::ScenesManager::Controller* controller, GameObject* card) {
    namespace Anim = Kestrelway::SimpleAnimation;
    auto* scale = card->AddComponent<Anim::SimpleAnimScale>();
    scale->timeDuration = kPopSeconds;
    scale->showEase = Ease::OutBack;
    scale->hideEase = Ease::InBack;
    scale->triggerAnim = Anim::TimeTriggerAnim::NotSet;
    scale->ignoreTimeScale = true;
    auto* animation = card->AddComponent<Kestrelway::ScenesManager::SceneAnimation>();
    animation->animObject = card->AddComponent<Anim::SimpleAnimObject>();
    controller->sceneAnimation = animation;
}

// A light card of `size` with its soft shadow, moved `offset` from the screen's centre; when
// `title` is not empty, a coloured band `bandWidth` wide across its top edge carries it. The
// shadow and the face are the card's first children, so that they scale with it.
GameObject* Card(GameObject* canvas, Vector2 size, Vector2 offset, const std::string& title,
                 float bandWidth = 0.0f, Color band = C::Grey, Color bandBase = C::GreyBase) {
    GameObject* card = UiKit::Node(canvas, "Card", kCentre, size, offset);
    UiKit::AddSoftShadow(UiKit::Node(card, "Shadow", kCentre, size), kCardRadius, 18.0f);
    UiKit::AddPanel(UiKit::Fill(card, "Face"), C::PanelLight, kCardRadius);
    if (!title.empty()) {
        GameObject* header =
            UiKit::Node(card, "Title", kTop, {bandWidth, kBandHeight}, {0.0f, 0.0f});
        UiKit::AddPanel(UiKit::Fill(header, "Base"), bandBase, 44.0f);
        GameObject* face = UiKit::Fill(header, "Face", {0.0f, kBandDepth}, Vector2(0.0f));
        UiKit::AddPanel(face, band, 44.0f);
        UiKit::AddText(face, title, UiKit::Title(80));
    }
    return card;
}

// A bar with round ends of `size` (length, thickness), turned `degrees` about its centre.
void Bar(GameObject* parent, const std::string& name, Vector2 size, float degrees, Color color) {
    GameObject* bar = UiKit::Node(parent, name, kCentre, size);
    UiKit::AddPill(bar, color);
    bar->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

// The slash across the icon of a switch that is off, `size` square: red edged with ink, so that
// it reads over a white icon on any button.
GameObject* OffSlash(GameObject* parent, const std::string& name, float size) {
    GameObject* slash = UiKit::Node(parent, name, kCentre, Vector2(size));
    Bar(slash, "Edge", Vector2(1.16f, 0.20f) * size, -45.0f, C::Ink);
    Bar(slash, "Slash", Vector2(1.08f, 0.12f) * size, -45.0f, C::Red);
    return slash;
}

// A white cross, `size` square.
void Cross(GameObject* parent, float size) {
    GameObject* cross = UiKit::Node(parent, "Cross", kCentre, Vector2(size));
    for (const float degrees : {45.0f, -45.0f})
        Bar(cross, degrees > 0.0f ? "Up" : "Down", Vector2(0.86f, 0.18f) * size, degrees, C::White);
}

// ---------------------------------------------------------------------------------------------
// Settings: three round switches with their names, the policy link and the close cross.

constexpr Vector2 kSettingCard{900.0f, 780.0f};
constexpr float kSwitchSize = 230.0f;
constexpr float kSwitchGap = 275.0f;
constexpr float kSwitchY = 60.0f;
constexpr float kSwitchIcon = 140.0f;
constexpr float kCloseSize = 130.0f;
const Color kCloseBase = Color::FromBytes(170, 45, 45);
constexpr Color kRoundShadow{0.0f, 0.0f, 0.0f, 0.12f};

// The kit's shadow spreads as far as the corners are round: a round button's would smudge the
// card, so it is kept faint.
void FaintShadow(const UiKit::ButtonParts& parts) {
    parts.root->transform()->Find("Shadow")->GetComponent<Image>()->SetColor(kRoundShadow);
}

struct Switch {
    Button* button;
    GameObject* offIcon;
};

Switch AddSwitch(GameObject* row, const std::string& name, float x, Icon icon,
                 const std::string& caption) {
    UiKit::ButtonStyle round = UiKit::BlueButton();
    round.cornerRadius = kSwitchSize * 0.5f;
    const UiKit::ButtonParts parts =
        UiKit::AddButton(row, name + "Button", kCentre, Vector2(kSwitchSize), {x, 0.0f}, round);
    FaintShadow(parts);
    UiKit::AddIcon(parts.face, "Icon", icon, kSwitchIcon, kCentre);
    GameObject* off = OffSlash(parts.face, "OffIcon", kSwitchIcon * 1.05f);
    UiKit::AddLabel(row, name + "Caption", kCentre, {kSwitchGap, 80.0f},
                    {x, -kSwitchSize * 0.5f - 60.0f}, caption, UiKit::Plain(46, C::Ink));
    return {parts.button, off};
}

// A link: underlined words that are a button.
Button* AddLink(GameObject* parent, const std::string& name, Vector2 offset,
                const std::string& words, float wordsWidth) {
    GameObject* go = UiKit::Node(parent, name, kCentre, {wordsWidth + 80.0f, 110.0f}, offset);
    Image* hit = UiKit::AddImage(go, "", Color::clear());
    hit->SetRaycastTarget(true);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    UiKit::AddText(UiKit::Fill(go, "Caption"), words, UiKit::Plain(54, C::BlueBase));
    UiKit::AddImage(UiKit::Node(go, "Underline", kCentre, {wordsWidth, 6.0f}, {0.0f, -34.0f}), "",
                    C::BlueBase);
    return button;
}

SettingController* BuildSetting() {
    GameObject* canvas = nullptr;
    auto* setting = PopupRoot<SettingController>("SettingController", &canvas);
    GameObject* card =
        Card(canvas, kSettingCard, Vector2(0.0f), "SETTINGS", 560.0f, C::Purple, C::PurpleBase);

    GameObject* row =
        UiKit::Node(card, "Switches", kCentre, {kSettingCard.x, kSwitchSize}, {0.0f, kSwitchY});
    const Switch music = AddSwitch(row, "Music", -kSwitchGap, Icon::Music, "MUSIC");
    const Switch sound = AddSwitch(row, "Sound", 0.0f, Icon::Sound, "SOUND");
    const Switch vibration = AddSwitch(row, "Vibration", kSwitchGap, Icon::Vibration, "VIBRATION");

    Button* policy = AddLink(card, "PolicyLink", {0.0f, -245.0f}, "Privacy policy", 360.0f);
    policy->onClick += Callback<>(setting, &SettingController::OpenPolicy);

    UiKit::ButtonStyle red{C::Red, kCloseBase, 12.0f, kCloseSize * 0.5f};
    const UiKit::ButtonParts close = UiKit::AddButton(card, "CloseButton", {1.0f, 1.0f},
                                                      Vector2(kCloseSize), {-85.0f, -85.0f}, red);
    FaintShadow(close);
    Cross(close.face, kCloseSize * 0.55f);

    setting->_closeButton = close.button;
    setting->_musicButton = music.button;
    setting->_soundButton = sound.button;
    setting->_vibrationButton = vibration.button;
    setting->_musicOffIcon = music.offIcon;
    setting->_soundOffIcon = sound.offIcon;
    setting->_vibrationOffIcon = vibration.offIcon;
    PopOnShowAndHide(setting, card);
    return setting;
}

// ---------------------------------------------------------------------------------------------
// The privacy policy: what is collected and why, and ACCEPT.

constexpr Vector2 kPolicyCard{900.0f, 900.0f};
// Interface text is not wrapped when drawn: the lines are broken here, to the card's width.
constexpr const char* kPolicyText =
    "We collect anonymous data on\n"
    "how you play and which adverts\n"
    "you see, to make the game better\n"
    "and to show adverts that fit.\n"
    "\n"
    "Tap ACCEPT to agree to our\n"
    "privacy policy and play on.";

PolicyController* BuildPolicy() {
    GameObject* canvas = nullptr;
    auto* policy = PopupRoot<PolicyController>("PolicyController", &canvas);
    GameObject* card =
        Card(canvas, kPolicyCard, Vector2(0.0f), "PRIVACY POLICY", 760.0f, C::Blue, C::BlueBase);
    UiKit::AddLabel(card, "Text", kCentre, {800.0f, 440.0f}, {0.0f, 70.0f}, kPolicyText,
                    UiKit::Plain(46, C::Ink));
    const UiKit::ButtonParts accept =
        UiKit::AddButton(card, "AcceptButton", kCentre, {560.0f, 170.0f}, {0.0f, -300.0f},
                         UiKit::GreenButton(), "ACCEPT", 80);
    accept.button->onClick += Callback<>(policy, &PolicyController::AcceptPolicy);
    PopOnShowAndHide(policy, card);
    return policy;
}

// ---------------------------------------------------------------------------------------------
// A notice: its words and OK.

constexpr Vector2 kNoticeCard{880.0f, 700.0f};
// What fits across the notice's box at its size.
constexpr int kNoticeLine = 28;

NoticeController* BuildNotice() {
    GameObject* canvas = nullptr;
    auto* notice = PopupRoot<NoticeController>("NoticeController", &canvas);
    GameObject* card =
        Card(canvas, kNoticeCard, Vector2(0.0f), "NOTICE", 560.0f, C::Orange, C::OrangeBase);
    Text* text = UiKit::AddLabel(card, "Text", kCentre, {780.0f, 320.0f}, {0.0f, 60.0f}, "",
                                 UiKit::Plain(52, C::Ink));
    const UiKit::ButtonParts ok = UiKit::AddButton(card, "OkButton", kCentre, {420.0f, 160.0f},
                                                   {0.0f, -220.0f}, UiKit::GreenButton(), "OK", 80);
    notice->_noticeText = text;
    notice->_acceptButton = ok.button;
    notice->charactersPerLine = kNoticeLine;
    PopOnShowAndHide(notice, card);
    return notice;
}

// ---------------------------------------------------------------------------------------------
// No internet: the struck-out waves, the words and the hint. No button: it closes by itself
// when the network is back.

constexpr Vector2 kNoInternetCard{880.0f, 760.0f};
constexpr float kWavesSize = 260.0f;

NoInternetController* BuildNoInternet() {
    GameObject* canvas = nullptr;
    auto* popup = PopupRoot<NoInternetController>("NoInternetController", &canvas);
    GameObject* card = Card(canvas, kNoInternetCard, Vector2(0.0f), "");
    GameObject* badge =
        UiKit::Node(card, "Badge", kTop, Vector2(kWavesSize + 60.0f), {0.0f, -220.0f});
    UiKit::AddImage(badge, "UI/Circle", C::Grey.WithAlpha(0.25f));
    UiKit::AddIcon(badge, "Waves", Icon::Wifi, kWavesSize, kCentre, Vector2(0.0f), C::GreyBase);
    OffSlash(badge, "Off", kWavesSize * 0.9f);
    UiKit::AddLabel(card, "Text", kCentre, {800.0f, 110.0f}, {0.0f, -90.0f},
                    "No internet connection", UiKit::Plain(62, C::Ink));
    UiKit::AddLabel(card, "Hint", kCentre, {800.0f, 160.0f}, {0.0f, -240.0f},
                    "Check your Wi-Fi or mobile data:\nthe game goes on by itself.",
                    UiKit::Plain(44, C::GreyBase));
    PopOnShowAndHide(popup, card);
    return popup;
}

// ---------------------------------------------------------------------------------------------
// The templates: a full scene's canvas, and a popup's canvas with an empty card.

void BuildTemplate() {
    GameObject* root = GameObject::Create("TemplateController");
    auto* controller = root->AddComponent<TemplateController>();
    controller->SetCanvas(UiKit::AddScreenCanvas(root, "Canvas"));
}

void BuildPopupTemplate() {
    GameObject* canvas = nullptr;
    PopupRoot<PopupTemplateController>("PopupTemplateController", &canvas);
    Card(canvas, kNoticeCard, Vector2(0.0f), "");
}

}  // namespace

namespace PopupArt {

void RegisterPopupScenes() {
    SceneManager::RegisterScene(SettingController::SETTING_SCENE_NAME,
                                [](Scene) { BuildSetting(); });
    SceneManager::RegisterScene(PolicyController::POLICY_SCENE_NAME, [](Scene) { BuildPolicy(); });
    SceneManager::RegisterScene(NoticeController::NOTICE_SCENE_NAME, [](Scene) { BuildNotice(); });
    SceneManager::RegisterScene(NoInternetController::NOINTERNET_SCENE_NAME,
                                [](Scene) { BuildNoInternet(); });
    SceneManager::RegisterScene(TemplateController::TEMPLATE_SCENE_NAME,
                                [](Scene) { BuildTemplate(); });
    SceneManager::RegisterScene(PopupTemplateController::POPUPTEMPLATE_SCENE_NAME,
                                [](Scene) { BuildPopupTemplate(); });
}

}  // namespace PopupArt

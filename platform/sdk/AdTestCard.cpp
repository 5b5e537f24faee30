// The ad SDK stand-in's test cards, drawn by the engine in a window: plain interface objects on
// canvases of their own above the game's, moved to the scene that survives scene loads.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/BootService.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/sdk/internal/AdTestCard.h"
#include "platform/sdk/internal/AdsSdkState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace detail {

namespace {

// The built-in rounded panel's corner, in sprite pixels.
constexpr float kPanelSpriteRadius = 17.0f;
// A phone is about this many points wide; a window of a desktop's density is taken as one.
constexpr float kPhoneWidthPoints = 360.0f;
// In canvas units of the banner's own canvas, where OpenBannerStrip makes one unit
// PixelsPerPoint() pixels: at 3 pixels per point the strip is 150 pixels high.
constexpr float kBannerHeightPoints = 50.0f;
constexpr float kBannerWidthPoints = 320.0f;

// Full alpha, so that nothing of the game shows through behind a full-screen card.
constexpr Color kBackdrop{0.07f, 0.08f, 0.11f, 1.0f};
constexpr Color kInk{0.11f, 0.09f, 0.20f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// White at partial alpha rather than a grey, so the text takes on the tint of whatever card it
// lies on.
constexpr Color kMuted{1.0f, 1.0f, 1.0f, 0.62f};
constexpr Color kChip{1.0f, 1.0f, 1.0f, 0.14f};

// There is no default case: a value outside the four kinds drops out of the switch and gets kInk.
Color KindColor(AdsSdkKind kind) {
    switch (kind) {
        case AdsSdkKind::Interstitial:
            return {0.20f, 0.50f, 0.92f, 1.0f};
        case AdsSdkKind::Rewarded:
            return {0.52f, 0.32f, 0.88f, 1.0f};
        case AdsSdkKind::Banner:
            return {0.17f, 0.56f, 0.18f, 1.0f};
        case AdsSdkKind::AppOpen:
            return {0.88f, 0.45f, 0.10f, 1.0f};
    }
    return kInk;
}

const char* KindTitle(AdsSdkKind kind) {
    switch (kind) {
        case AdsSdkKind::Interstitial:
            return "Interstitial";
        case AdsSdkKind::Rewarded:
            return "Rewarded video";
        case AdsSdkKind::Banner:
            return "Banner";
        case AdsSdkKind::AppOpen:
            return "App open";
    }
    return "";
}

// Puts the object on the "UI" layer and gives it the RectTransform that Node and Fill fetch again
// to place it. A null parent leaves the object without one.
GameObject* UiObject(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer("UI"));
    go->AddComponent<RectTransform>();
    if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// A rectangle of `size` whose pivot `pivot` sits at the parent's point `anchor` moved by `offset`.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                 Vector2 offset = Vector2(0.0f), Vector2 pivot = Vector2(0.5f)) {
    GameObject* go = UiObject(parent, name);
    RectTransform* rect = RectTransform::Of(go);
    // With both anchors on one point the size delta is the rectangle's size itself, whatever size
    // the parent has. The countdown chip, with anchor and pivot (0, 1) and offset (60, -70), has
    // its top left corner 60 units right of and 70 below the canvas's.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return go;
}

// A rectangle that covers its parent: the anchors span it from corner to corner and both offsets
// are zero, so it follows the parent when that changes size.
GameObject* Fill(GameObject* parent, const std::string& name) {
    GameObject* go = UiObject(parent, name);
    RectTransform* rect = RectTransform::Of(go);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin(Vector2(0.0f));
    rect->SetOffsetMax(Vector2(0.0f));
    return go;
}

// `hits` says whether the image takes taps. Decoration leaves it off, so that a tap passes to the
// button or backdrop under it. With a `cornerRadius` of zero no sprite is set and the corners stay
// square.
Image* AddImage(GameObject* go, Color color, float cornerRadius = 0.0f, bool hits = false) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(hits);
    if (cornerRadius > 0.0f) {
        image->SetSprite("UI/Panel");
        image->SetType(Image::Type::Sliced);
        // The sliced corners shrink as the multiplier grows, so the ratio brings the sprite's 17
        // pixel corner to the wanted radius: 17 / 8 = 2.125 for a radius of 8, and 17 / 56, about
        // 0.30, for one of 56.
        image->SetPixelsPerUnitMultiplier(kPanelSpriteRadius / cornerRadius);
    }
    return image;
}

Text* AddText(GameObject* go, std::string text, int size, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* label = go->AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // A caption lies over its button's image; as a raycast target it would stand between the tap
    // and that image.
    label->SetRaycastTarget(false);
    return label;
}

// Node and AddText in one step: `anchor`, `offset` and `pivot` place the rectangle, `alignment`
// places the text inside it. The Text is returned for callers that fill it in later, as the views
// do.
Text* AddLabel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
               Vector2 offset, std::string text, int fontSize, Color color,
               TextAnchor alignment = TextAnchor::MiddleCenter, Vector2 pivot = Vector2(0.5f)) {
    return AddText(Node(parent, name, anchor, size, offset, pivot), std::move(text), fontSize,
                   color, alignment);
}

// A root object that survives scene loads, holding a canvas named "Canvas": under a scaler of
// the 1080 x 1920 reference when `points` is zero, else `points` screen pixels per canvas unit.
GameObject* AddCardCanvas(const std::string& rootName, int sortingOrder, float points = 0.0f) {
    GameObject* root = GameObject::Create(rootName);
    // Only the root is marked; the canvas, being its child, survives along with it. Callers get
    // the canvas back and reach the root through its parent, and the root is what they must
    // destroy.
    Object::DontDestroyOnLoad(root);
    GameObject* go = UiObject(root, "Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    if (points > 0.0f) {
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
        scaler->SetScaleFactor(points);
    } else {
        // Expand takes the smaller of the two scale ratios, so the whole 1080 x 1920 area stays in
        // view: a 1440 x 1920 screen has ratios 1.33 and 1, the scale is 1 and the canvas becomes
        // 1440 units wide.
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    }
    return go;
}

// A pill button with a caption, named `name` under `parent`.
Button* AddPillButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                      Vector2 offset, const std::string& caption, Color face, Text** label) {
    // The image takes hits, as the button needs something to be tapped on, and half the height as
    // radius makes the ends semicircles: 48 for a height of 96. `label` is written without a
    // check, so it must not be null.
    GameObject* go = Node(parent, name, anchor, size, offset);
    AddImage(go, face, size.y * 0.5f, true);
    auto* button = go->AddComponent<Button>();
    *label = AddText(Fill(go, "Caption"), caption, 46, kInk);
    return button;
}

// The screen's pixels per point: the screen's own density, but at least that of a phone as wide
// as the screen.
float PixelsPerPoint() {
    // At 160 dots per inch a point is one pixel, so 480 dpi gives 3.
    const float density = Screen::dpi() / 160.0f;
    const float phone =
        static_cast<float>(std::min(Screen::width(), Screen::height())) / kPhoneWidthPoints;
    // A 1080 x 1920 window at 96 dpi has density 0.6 and phone scale 3, so it gets 3. The floor of
    // 1 is for windows under 360 pixels wide. It also keeps the result above zero, which
    // AddCardCanvas would take as a request for the reference resolution.
    return std::max({density, phone, 1.0f});
}

// Counts a full-screen card down and lets it be closed.
class AdCardView : public Component {
public:
    // The public fields are filled in by OpenAdCard straight after AddComponent. Start already
    // uses the references, so all of them must be set by then.
    AdsSdkKind kind = AdsSdkKind::Interstitial;
    std::string adUnit;
    float durationSec = 0.0f;
    // Whether the card can be closed before its time is up. Closing it early raises no earned
    // flag, so no reward follows.
    bool skippable = false;
    Ref<GameObject> root;
    Ref<Text> countdown;
    Ref<Text> status;
    Ref<GameObject> closeButton;
    Ref<Text> closeCaption;

    // The countdown and status labels are created empty; this gives them their first text.
    void Start() override { Refresh(); }

    void Update() override {
        // Unscaled time keeps the countdown running when the game sets its time scale to zero
        // during an ad.
        elapsed_ += Time::unscaledDeltaTime();
        Refresh();
    }

    // Raises the closed flag that RunShow polls for; that flag, not the destruction of the card,
    // is what leads to the hidden notification and frees the screen for the next ad.
    void Close() {
        AdCardClosed(kind, adUnit);
        Object::Destroy(root.Get());
    }

    // The card stays open after a tap, so one show can count several clicks.
    void Click() { AdCardClicked(kind, adUnit); }

private:
    void Refresh() {
        const bool over = elapsed_ >= durationSec;
        // `finished_` lets the earned flag be raised once, in the first refresh at or past the
        // duration. With a duration of zero that is the refresh made by Start. A rewarded card
        // watched to the end earns even if it could have been skipped.
        if (over && !finished_) {
            finished_ = true;
            if (kind == AdsSdkKind::Rewarded) AdCardEarned(kind, adUnit);
        }
        const bool rewarded = kind == AdsSdkKind::Rewarded;
        // Rounded up, so that zero is not shown while time remains: 5 seconds with 0.8 elapsed
        // leaves 4.2 and reads "5 s".
        const int left = static_cast<int>(std::ceil(std::max(0.0f, durationSec - elapsed_)));
        countdown->SetText(over ? (rewarded ? "Reward earned" : "Ad finished")
                                : (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(left) +
                                      " s");
        // For the other kinds the status line stays as empty as it was created.
        if (rewarded)
            status->SetText(over ? "You earned the reward" : "Watch to the end to earn the reward");
        // The same button serves both ways out: before the end it exists only on a skippable card
        // and reads "Skip", afterwards it reads "Close".
        closeButton->SetActive(over || skippable);
        closeCaption->SetText(over ? "Close" : "Skip");
    }

    float elapsed_ = 0.0f;
    bool finished_ = false;
};

// Shows a banner's strip while it is loaded and shown, where and in the colour the SDK was told.
class BannerView : public Component {
public:
    std::string adUnit;
    Ref<GameObject> strip;
    Ref<Image> background;

    void LateUpdate() override {
        // The strip is driven by polling: calls to the SDK change the unit's state, and the change
        // shows up here in the same or the next frame.
        const std::shared_ptr<AdsSdkState> state = AdsState();
        if (state == nullptr) return;
        AdsUnit unit;
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            // The unit is copied under the mutex, so the interface calls below work on one
            // consistent state without holding the lock.
            unit = state->Unit(AdsSdkKind::Banner, adUnit);
        }
        // This component sits on the root, not on the strip. On the strip it would stop updating
        // once the strip was made inactive and could not bring it back.
        strip->SetActive(unit.bannerLoaded && unit.bannerShown);
        background->SetColor(unit.background);
        Place(unit.position);
    }

    void Click() { AdBannerClicked(adUnit); }

private:
    // `x` and `y` serve as both anchor and pivot, which puts the strip flush against the chosen
    // edge or corner. They start out as bottom centre, and the cases change only what differs.
    void Place(AdsSdkBannerPosition position) {
        RectTransform* rect = RectTransform::Of(strip.Get());
        float x = 0.5f, y = 0.0f;
        bool fullWidth = false;
        switch (position) {
            case AdsSdkBannerPosition::TopCenter:
                y = 1.0f;
                fullWidth = true;
                break;
            case AdsSdkBannerPosition::BottomCenter:
                fullWidth = true;
                break;
            case AdsSdkBannerPosition::TopLeft:
                x = 0.0f, y = 1.0f;
                break;
            case AdsSdkBannerPosition::TopRight:
                x = 1.0f, y = 1.0f;
                break;
            case AdsSdkBannerPosition::BottomLeft:
                x = 0.0f;
                break;
            case AdsSdkBannerPosition::BottomRight:
                x = 1.0f;
                break;
            case AdsSdkBannerPosition::Centered:
                y = 0.5f;
                break;
        }
        // Top and bottom centre stretch from the left edge to the right with no extra width. The
        // other positions keep a fixed size: TopRight gives anchors and pivot (1, 1) and a strip
        // of 320 x 50 in that corner.
        rect->SetAnchors({fullWidth ? 0.0f : x, y}, {fullWidth ? 1.0f : x, y});
        rect->SetPivot({x, y});
        rect->SetSizeDelta({fullWidth ? 0.0f : kBannerWidthPoints, kBannerHeightPoints});
        rect->SetAnchoredPosition(Vector2(0.0f));
    }
};

// Lists what the SDK knows per ad kind.
class DebuggerView : public Component {
public:
    Ref<GameObject> root;
    // Indexed by the value of AdsSdkKind, in the same order as the state's `lastUnit` and
    // `lastNotification`.
    Ref<Text> rows[4];

    void LateUpdate() override {
        const std::shared_ptr<AdsSdkState> state = AdsState();
        if (state == nullptr) return;
        // Held for the whole loop, since `unitName`, `unit` and `last` are references into the
        // shared state.
        std::lock_guard<std::mutex> guard(state->mutex);
        for (size_t i = 0; i < 4; ++i) {
            const auto kind = static_cast<AdsSdkKind>(i);
            const std::string& unitName = state->lastUnit[i];
            std::string text = "Ad unit: " + (unitName.empty() ? "none yet" : unitName);
            // Until a kind has had an ad unit there is nothing to look up, and the row says only
            // "none yet".
            if (!unitName.empty()) {
                const AdsUnit& unit = state->Unit(kind, unitName);
                // An ad on screen still counts as loaded. Banners do not go through these stages
                // and have a flag of their own.
                const bool loaded = kind == AdsSdkKind::Banner
                                        ? unit.bannerLoaded
                                        : unit.stage == AdsUnit::Stage::Ready ||
                                              unit.stage == AdsUnit::Stage::Showing;
                text += std::string("\nLoaded: ") + (loaded ? "yes" : "no");
                const std::string& last = state->lastNotification[i];
                text += "\nLast notification: " + (last.empty() ? "none" : last);
            }
            rows[i]->SetText(text);
        }
    }

    void Close() { Object::Destroy(root.Get()); }
};

// Banner strips by ad unit: a banner created again keeps its strip.
struct BannerStrips {
    // An entry holds the root of that unit's strip; OpenBannerStrip builds a new one only when the
    // reference is null.
    std::map<std::string, Ref<GameObject>> roots;
};

}  // namespace

// Builds the card from back to front, then hands it to an AdCardView that runs it. The outcome
// travels back through the flags AdCardEarned, AdCardClosed and AdCardClicked set, which RunShow
// reads on its own thread.
void OpenAdCard(AdsSdkKind kind, const std::string& adUnit, double durationSec, bool skippable) {
    GameObject* canvas = AddCardCanvas("AdTestCard", kAdCardSortingOrder);
    GameObject* root = canvas->transform()->parent()->gameObject();
    // The backdrop takes hits so that taps beside the creative do not reach the game's interface
    // below.
    AddImage(Fill(canvas, "Backdrop"), kBackdrop, 0.0f, true);

    // The creative: the ad's own picture, which a tap opens.
    GameObject* creative = Node(canvas, "Creative", {0.5f, 0.5f}, {880.0f, 1180.0f}, {0, -10});
    AddImage(creative, KindColor(kind), 56.0f, true);
    auto* creativeButton = creative->AddComponent<Button>();
    AddLabel(creative, "TestAd", {0.5f, 1.0f}, {800.0f, 80.0f}, {0.0f, -110.0f}, "TEST AD", 56,
             kMuted);
    AddLabel(creative, "Kind", {0.5f, 1.0f}, {820.0f, 140.0f}, {0.0f, -210.0f}, KindTitle(kind),
             104, kWhite);
    GameObject* disc = Node(creative, "Mark", {0.5f, 0.5f}, {300.0f, 300.0f}, {0.0f, 20.0f});
    auto* discImage = AddImage(disc, {1.0f, 1.0f, 1.0f, 0.18f});
    discImage->SetSprite("UI/Circle");
    AddText(Fill(disc, "Label"), "AD", 120, kWhite);
    Text* status =
        AddLabel(creative, "Status", {0.5f, 0.0f}, {820.0f, 70.0f}, {0.0f, 300.0f}, "", 44, kWhite);
    AddLabel(creative, "AdUnit", {0.5f, 0.0f}, {820.0f, 60.0f}, {0.0f, 190.0f}, "Ad unit " + adUnit,
             38, kMuted);
    AddLabel(creative, "Hint", {0.5f, 0.0f}, {820.0f, 60.0f}, {0.0f, 100.0f},
             "Tap the card to record a click", 36, kMuted);

    // Anchor and pivot are both the top left corner, so the offset is the chip's margin: 60 from
    // the left and 70 from the top.
    GameObject* chip =
        Node(canvas, "Countdown", {0.0f, 1.0f}, {420.0f, 96.0f}, {60.0f, -70.0f}, {0.0f, 1.0f});
    AddImage(chip, kChip, 48.0f);
    Text* countdown = AddText(Fill(chip, "Label"), "", 42, kWhite);
    AddLabel(canvas, "Network", {0.5f, 0.0f}, {1000.0f, 60.0f}, {0.0f, 70.0f},
             std::string(AdsSdk::kNetworkName) + " - offline stand-in", 34, kMuted);

    Text* closeCaption = nullptr;
    // The pivot is the centre here, so half the size comes off the offset: 180 - 120 = 60 from the
    // right edge and 118 - 48 = 70 from the top, mirroring the countdown chip.
    Button* close = AddPillButton(canvas, "CloseButton", {1.0f, 1.0f}, {240.0f, 96.0f},
                                  {-180.0f, -118.0f}, "Close", kWhite, &closeCaption);

    // On the root, so that destroying the root in Close takes the view, the buttons and their
    // callbacks away together.
    auto* view = root->AddComponent<AdCardView>();
    view->kind = kind;
    view->adUnit = adUnit;
    view->durationSec = static_cast<float>(durationSec);
    view->skippable = skippable;
    view->root = Ref<GameObject>(root);
    view->countdown = Ref<Text>(countdown);
    view->status = Ref<Text>(status);
    view->closeButton = Ref<GameObject>(close->gameObject());
    view->closeCaption = Ref<Text>(closeCaption);
    close->onClick += Callback<>(view, &AdCardView::Close);
    creativeButton->onClick += Callback<>(view, &AdCardView::Click);
    // The same rule Refresh applies with nothing elapsed yet, set here so that the button is not
    // seen before the first refresh.
    close->gameObject()->SetActive(skippable || durationSec <= 0.0);
}

void OpenBannerStrip(const std::string& adUnit) {
    BannerStrips* strips = BootService<BannerStrips>::Get();
    if (strips == nullptr) return;
    // The index operator adds a null entry for a new ad unit. An entry that still refers to a root
    // means the strip exists, and BannerView goes on updating it.
    if (!strips->roots[adUnit].IsNull()) return;
    // The scale is worked out once, when the strip is built; a later change of window size does
    // not alter it.
    GameObject* canvas = AddCardCanvas("AdTestBanner", kAdBannerSortingOrder, PixelsPerPoint());
    GameObject* root = canvas->transform()->parent()->gameObject();
    strips->roots[adUnit] = Ref<GameObject>(root);

    // The zero width and the position are placeholders: BannerView::Place sets anchors, pivot and
    // size on each LateUpdate.
    GameObject* strip = Node(canvas, "Strip", {0.5f, 0.0f}, {0.0f, kBannerHeightPoints});
    Image* background = AddImage(strip, Color::black(), 0.0f, true);
    auto* button = strip->AddComponent<Button>();
    // Leaves a rim of 4 units on each side of the 320 x 50 area, where the strip's background
    // colour shows.
    GameObject* content = Node(strip, "Content", {0.5f, 0.5f},
                               {kBannerWidthPoints - 8.0f, kBannerHeightPoints - 8.0f});
    AddImage(content, {0.96f, 0.96f, 0.98f, 1.0f}, 6.0f);
    GameObject* badge =
        Node(content, "Badge", {0.0f, 0.5f}, {28.0f, 18.0f}, {8.0f, 0.0f}, {0.0f, 0.5f});
    AddImage(badge, KindColor(AdsSdkKind::Banner), 4.0f);
    AddText(Fill(badge, "Label"), "AD", 11, kWhite);
    // The badge ends at 8 + 28 = 36 units, so text starting at 46 leaves a gap of 10.
    AddLabel(content, "Title", {0.0f, 0.5f}, {260.0f, 20.0f}, {46.0f, 8.0f}, "Test banner", 16,
             kInk, TextAnchor::MiddleLeft, {0.0f, 0.5f});
    AddLabel(content, "AdUnit", {0.0f, 0.5f}, {260.0f, 16.0f}, {46.0f, -9.0f}, adUnit, 11,
             {0.38f, 0.40f, 0.46f, 1.0f}, TextAnchor::MiddleLeft, {0.0f, 0.5f});
    auto* view = root->AddComponent<BannerView>();
    view->adUnit = adUnit;
    view->strip = Ref<GameObject>(strip);
    view->background = Ref<Image>(background);
    button->onClick += Callback<>(view, &BannerView::Click);
    // Hidden until BannerView finds the unit both loaded and shown.
    strip->SetActive(false);
}

void OpenAdDebugger() {
    // The root's name is the guard against a second window, so it must match the name passed to
    // AddCardCanvas below.
    if (GameObject::Find("AdDebugger") != nullptr) return;
    GameObject* canvas = AddCardCanvas("AdDebugger", kAdCardSortingOrder);
    GameObject* root = canvas->transform()->parent()->gameObject();
    AddImage(Fill(canvas, "Backdrop"), kBackdrop, 0.0f, true);
    AddLabel(canvas, "Title", {0.5f, 1.0f}, {1000.0f, 120.0f}, {0.0f, -250.0f},
             "Mediation Debugger", 84, kWhite);
    AddLabel(canvas, "Network", {0.5f, 1.0f}, {1000.0f, 60.0f}, {0.0f, -340.0f},
             std::string(AdsSdk::kNetworkName) + " - offline stand-in", 38, kMuted);

    auto* view = root->AddComponent<DebuggerView>();
    view->root = Ref<GameObject>(root);
    for (size_t i = 0; i < 4; ++i) {
        const auto kind = static_cast<AdsSdkKind>(i);
        // Row centres lie at -560, -860, -1160 and -1460 from the top. At 270 high they leave gaps
        // of 30, and the last ends at 1595, inside the 1920 reference.
        GameObject* row = Node(canvas, std::string("Row_") + AdsSdk::KindName(kind), {0.5f, 1.0f},
                               {940.0f, 270.0f}, {0.0f, -560.0f - 300.0f * static_cast<float>(i)});
        AddImage(row, {1.0f, 1.0f, 1.0f, 0.08f}, 36.0f);
        GameObject* stripe = Node(row, "Stripe", {0.0f, 0.5f}, {16.0f, 210.0f}, {40.0f, 0.0f});
        AddImage(stripe, KindColor(kind), 8.0f);
        // With a centred pivot and a width of 800 the left edge is at 480 - 400 = 80, clear of the
        // stripe that ends at 48. The state text below uses the same numbers to line up.
        AddLabel(row, "Kind", {0.0f, 1.0f}, {800.0f, 70.0f}, {480.0f, -60.0f}, KindTitle(kind), 52,
                 kWhite, TextAnchor::MiddleLeft);
        view->rows[i] =
            Ref<Text>(AddLabel(row, "State", {0.0f, 1.0f}, {800.0f, 150.0f}, {480.0f, -112.0f}, "",
                               38, kMuted, TextAnchor::UpperLeft, {0.5f, 1.0f}));
    }
    Text* caption = nullptr;
    Button* close = AddPillButton(canvas, "CloseButton", {1.0f, 1.0f}, {240.0f, 96.0f},
                                  {-180.0f, -118.0f}, "Close", kWhite, &caption);
    close->onClick += Callback<>(view, &DebuggerView::Close);
}

}  // namespace detail

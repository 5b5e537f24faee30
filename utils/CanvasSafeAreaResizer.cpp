/*
 * Fits panels to the safe area and reports screen changes through one record per boot. Awake
 * enters a resizer in that record and fits its panel at once, without waiting for a change. Each
 * Update then asks Watcher who is in charge, and only that instance goes on to WatchScreen. There
 * the current screen is compared with the last values seen, which are stored before anyone is
 * notified, so one change isn't reported again on the next frame.
 */
#include "utils/CanvasSafeAreaResizer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Kestrelway::Utils {

namespace {

// What the resizers of this boot share.
struct SafeAreaWatch {
    std::vector<Ref<CanvasSafeAreaResizer>> helpers;
    Event<> changed;
    bool screenChangeVarsInitialized = false;
    // These three hold placeholders until the first Awake of the boot reads the screen and sets
    // the flag above.
    ScreenOrientation lastOrientation = ScreenOrientation::LandscapeLeft;
    Vector2 lastResolution{0.0f};
    Rect lastSafeArea{};
};

bool IsMobile() {
    const RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

Vector2 Resolution() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

Event<>& CanvasSafeAreaResizer::OnResolutionOrOrientationChanged() {
    if (SafeAreaWatch* watch = BootService<SafeAreaWatch>::Get()) return watch->changed;
    // No engine runs: nothing is ever raised, and nothing subscribed here is kept.
    static Event<> detached;
    // Emptied on every call, so a listener added to the returned event lasts only until the next
    // call.
    detached.RemoveAllListeners();
    return detached;
}

void CanvasSafeAreaResizer::Awake() {
    canvas = GetComponent<Canvas>();
    if (!canvas) {
        Debug::LogError("CanvasSafeAreaResizer on \"" + name() +
                        "\": field 'canvas' is not set (no Canvas on the object)");
        // Leaving before registration keeps a resizer without a canvas out of the shared list,
        // whose members get ApplySafeArea calls that read the canvas.
        SetEnabled(false);
        return;
    }
    rectTransform = canvas->rectTransform();
    if (!safeAreaTransform && transform()->childCount() > 0)
        safeAreaTransform = RectTransform::Of(transform()->GetChild(0)->gameObject());

    SafeAreaWatch* watch = BootService<SafeAreaWatch>::Get();
    if (std::none_of(watch->helpers.begin(), watch->helpers.end(),
                     [this](const Ref<CanvasSafeAreaResizer>& h) { return h.Get() == this; }))
        watch->helpers.push_back(this);
    // Only the first resizer takes the baseline; a later one overwriting it could swallow a change
    // WatchScreen hasn't reported yet.
    if (!watch->screenChangeVarsInitialized) {
        watch->lastOrientation = Screen::orientation();
        watch->lastResolution = Resolution();
        watch->lastSafeArea = Screen::safeArea();
        watch->screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void CanvasSafeAreaResizer::Update() {
    if (Watcher() == this) WatchScreen();
}

void CanvasSafeAreaResizer::OnDestroy() {
    if (SafeAreaWatch* watch = BootService<SafeAreaWatch>::Current()) {
        std::erase_if(watch->helpers, [this](const Ref<CanvasSafeAreaResizer>& h) {
            return h.IsNull() || h.Get() == this;
        });
    }
}

void CanvasSafeAreaResizer::ApplySafeArea() {
    RectTransform* panel = safeAreaTransform.Get();
    if (panel == nullptr) return;
    const Rect s = Screen::safeArea();
    const Rect pixels = canvas->pixelRect();
    const float w = pixels.width, h = pixels.height;
    // On a canvas of 2000 by 1000 pixels, a safe area at x 100, y 0, sized 1800 by 1000, gives
    // anchors (0.05, 0) and (0.95, 1).
    panel->SetAnchors({s.x / w, s.y / h}, {(s.x + s.width) / w, (s.y + s.height) / h});
}

CanvasSafeAreaResizer* CanvasSafeAreaResizer::Watcher() {
    const SafeAreaWatch* watch = BootService<SafeAreaWatch>::Current();
    if (watch == nullptr) return nullptr;
    for (const Ref<CanvasSafeAreaResizer>& helper : watch->helpers) {
        if (CanvasSafeAreaResizer* h = helper.Get(); h != nullptr && h->isActiveAndEnabled())
            return h;
    }
    return nullptr;
}

void CanvasSafeAreaResizer::WatchScreen() {
    SafeAreaWatch* watch = BootService<SafeAreaWatch>::Current();
    if (IsMobile() && Screen::orientation() != watch->lastOrientation) {
        watch->lastOrientation = Screen::orientation();
        // Storing the size here too keeps a rotation from 1080x1920 to 1920x1080 from raising the
        // event again in the last check below.
        watch->lastResolution = Resolution();
        watch->changed.Invoke();
    }
    if (Screen::safeArea() != watch->lastSafeArea) {
        watch->lastSafeArea = Screen::safeArea();
        // Walks a copy, so that the shared list may change during the loop; a Ref that has become
        // null is skipped.
        for (const Ref<CanvasSafeAreaResizer>& helper : std::vector(watch->helpers)) {
            if (CanvasSafeAreaResizer* h = helper.Get()) h->ApplySafeArea();
        }
    }
    if (Resolution() != watch->lastResolution) {
        watch->lastResolution = Resolution();
        watch->changed.Invoke();
    }
}

}  // namespace Kestrelway::Utils

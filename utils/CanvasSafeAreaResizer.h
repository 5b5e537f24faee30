#pragma once
// Keeps one panel of a canvas inside the screen's safe area: the part that notches, rounded
// corners and system bars leave free. The panel's anchors are set to the safe area as fractions
// of the canvas's pixel rectangle, so give it zero offsets and put under it what hangs from the
// screen's edges; full-screen backdrops stay outside it.
//
// All resizers of a boot share one watcher: the first registered one that is active and enabled
// checks the screen once a frame, re-fits every registered panel when the safe area changes, and
// raises OnResolutionOrOrientationChanged when the resolution (or, on phones, the orientation)
// changes. A destroyed resizer leaves the list and the next one watches.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Canvas;
class RectTransform;

namespace Kestrelway::Utils {

class CanvasSafeAreaResizer : public Component {
public:
    // Raised once for each change of the screen's resolution or orientation. Subscriptions last
    // for the engine boot they were made in (made while no engine runs, they are dropped).
    static Event<>& OnResolutionOrOrientationChanged();

    // The panel to fit; by default the first child of the canvas's object.
    Ref<RectTransform> safeAreaTransform;

    // Registers, finds the canvas (one error line when the object has none) and fits the panel.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplySafeArea();
    // The first registered resizer that is active and enabled, or null.
    static CanvasSafeAreaResizer* Watcher();
    // The watcher's check, once a frame.
    static void WatchScreen();

    Ref<Canvas> canvas;
    Ref<RectTransform> rectTransform;
};

}  // namespace Kestrelway::Utils

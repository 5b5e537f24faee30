#pragma once
// Layout, draw order and hit-testing of every interface on the screen: they depend on the objects
// and the screen size alone, not on a backend, and are shared by the event system, the window
// backend and tests.
//
// Order: root canvases as Canvas describes (bottom first); within a canvas, depth first in
// sibling order, a parent before its children, so later siblings and deeper children are drawn
// over earlier ones. Hit-testing walks the same order backwards and answers the first raycast
// target under the point: the topmost one. Graphics of inactive objects, disabled components and
// branches whose canvas groups let the pointer through are skipped; so are those of canvases that
// are disabled.
//
// Every walk seats the rectangles it passes (see RectTransform), so what the calls below answer is
// what the next frame will draw. UpdateLayout seats whole canvases, hidden parts included; a
// system in the render phase runs it each frame, so that world positions of interface objects are
// current after a change of screen size.
//
// Cost, for the record: a hit test walks every active object of every canvas once; about 25 us
// for 400 graphics on a desktop core.
#include <vector>

#include "platform/core/Screen.h"
#include "platform/math/MathTypes.h"

class Canvas;
class Graphic;
class GameObject;
class RectTransform;

class UiLayout {
public:
    struct DrawItem {
        Graphic* graphic;
        Canvas* canvas;             // the root canvas drawing it
        float alpha;                // the product of the canvas groups above it
        const RectTransform* rect;  // the graphic's rectangle, seated; null for none
        Rect local;                 // that rectangle in its own space
    };
    struct RaycastResult {
        Graphic* graphic;
        Canvas* canvas;
    };

    // Places every enabled root canvas on the screen and every rectangle inside it.
    static void UpdateLayout();
    // Enabled root canvases, bottom first.
    static std::vector<Canvas*> SortedCanvases();
    // Graphics to draw, bottom first.
    static void CollectDrawList(std::vector<DrawItem>& out);
    // Raycast targets under a screen point, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // The topmost raycast target under a screen point, or null.
    static Graphic* RaycastTop(Vector2 screenPoint);

private:
    struct Visit;
    static void WalkCanvas(const Canvas& canvas, std::vector<Visit>& out);
    static void WalkNode(const GameObject* go, const RectTransform* rt, const Rect& own,
                         float alpha, bool blocks, std::vector<Visit>& out);
    template <class F>
    static void ForEachHit(Vector2 screenPoint, F&& hit);
};

namespace detail {
// Canvases enter the registry of this boot while enabled.
void RegisterCanvas(Canvas* canvas);
void UnregisterCanvas(Canvas* canvas);
}  // namespace detail

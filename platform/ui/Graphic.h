#pragma once
// Something an interface draws: a coloured rectangle at least (Image and Text say more). Graphics
// are what the pointer hits: a graphic that is a raycast target, active and enabled, inside a
// canvas and not under a canvas group that lets the pointer through, catches the pointer over its
// rectangle, whatever its colour or alpha (a fully transparent image still blocks).
#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // Every interface object carries one; it is added when missing.
    RectTransform* rectTransform();
    const RectTransform* rectTransform() const;
    // The root canvas that draws this graphic, or null outside any canvas.
    Canvas* canvas() const;
    // Whether a pointer at this screen point lands on the graphic.
    bool Raycast(Vector2 screenPoint) const;
    // The graphic's shape: whether a point of its own space (pivot at the origin) is on it; the
    // whole rectangle unless a graphic says otherwise.
    virtual bool HitsLocalPoint(Vector2 localPoint, const Rect& rect) const {
        return rect.Contains(localPoint);
    }

    void Awake() override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

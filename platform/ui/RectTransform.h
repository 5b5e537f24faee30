#pragma once
// The rectangle of an interface object, placed inside its parent's rectangle as the common
// engines place it.
//
// The anchors mark two points of the parent's rectangle as fractions of it (anchorMin,
// anchorMax); sizeDelta is how much larger the rectangle is than the span between the anchors;
// the pivot is the point of the rectangle (as fractions of it) that sits at anchoredPosition from
// the reference point between the anchors. offsetMin and offsetMax are the same placement seen
// as the distances of the rectangle's corners from the anchors.
//
// How it stays in step with the Transform: the object's Transform keeps the pivot's position
// relative to the parent's pivot (x and y; z is the Transform's own), so world positions, local
// scale and rotation mean what they mean everywhere else. The rectangle keeps anchoredPosition as
// its own value and writes the Transform whenever it or the parent's rectangle changes; when
// someone else moves the Transform (a tween, SetParent keeping the world position, a local
// position of zero), the next read takes the new position as the new anchoredPosition. Setters
// re-seat the object and everything below it at once; the UI layout pass (UiLayout) does the same
// for whole canvases when the screen changes. A rectangle added to an object starts where the
// object's Transform already is, so set anchoredPosition after the anchors and pivot.
//
// Units are those of the canvas: reference pixels under a CanvasScaler. A canvas lays its world
// space over the screen: one world unit is one screen pixel, origin bottom-left.
#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/math/MathTypes.h"

class Canvas;

class RectTransform final : public Component {
public:
    // The object's rectangle, or null. Cheaper than GetComponent, for walks over whole canvases.
    static RectTransform* Of(const GameObject* go);

    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);
    // Makes the rectangle this long along the axis without moving its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space: the pivot is the origin.
    Rect rect() const;
    // The rectangle's corners in world space (screen pixels under a canvas), as the Transform
    // scales and turns it: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The screen area the corners cover.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    // The screen point in the rectangle's own space, seen along the view axis; false when the
    // rectangle is edge-on or collapsed (scale 0) so that no point of the screen lands on it.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The parent's rectangle, or an empty one at the origin when the parent has none.
    Rect parentRect() const;

    // Brings this object's Transform and those below it in line with their rectangles.
    void Reseat() const;

private:
    friend class UiLayout;

    // The rectangle's size and reference point within a parent rectangle.
    Vector2 SizeIn(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    // The root canvas on this object, or null.
    const Canvas* RootCanvas() const;
    // Takes a Transform moved by someone else as the new anchored position.
    void Adopt(const Rect& parent) const;
    // Adopt, then write the Transform from the anchored position; answers the own rectangle.
    Rect SeatSelf(const Rect& parent) const;
    // Lays a root canvas over the screen; answers its rectangle.
    Rect PlaceCanvas(const Canvas& canvas) const;
    // This object (a root canvas or not), then everything below it.
    void SeatTree(const Rect& parent) const;
    void SeatChildren(const Rect& own) const;
    static void SeatUnder(const Transform* t, const Rect& rect);
    // The view ray through a screen point met in the rectangle's plane, in its own axes, as the
    // Transform stands (nothing is re-seated).
    bool Project(Vector2 screenPoint, Vector2& localPoint) const;
    // Every change goes through here: take up outside moves first, change, re-seat.
    template <class F>
    void Change(F&& change);

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_{0.0f};
    mutable Vector2 seatedLocal_{0.0f};  // the local x, y this rectangle last wrote or took up
    mutable bool seated_ = false;
};

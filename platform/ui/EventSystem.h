#pragma once
// The interface's side of the pointer: which element a finger presses, clicks and drags, and
// which element has the keyboard.
//
// Once per frame in the input phase, after Input has taken the frame's fingers and keys, the
// current event system goes through every finger:
//   - down: the topmost raycast target under it (UiLayout) is hit; the first Selectable at or
//     above the hit object is pressed (OnPointerDown). A hit with no Selectable above it presses
//     nothing, so an image over a button covers the button. Pressing selects the pressed element
//     and deselects any other;
//   - moving while pressed: an element that drags (a slider) gets OnBeginDrag once the finger
//     has moved pixelDragThreshold pixels (at once for elements that need no threshold), then
//     OnDrag on each move;
//   - up: OnPointerUp to the pressed element, then OnPointerClick when the first Selectable at
//     or above what is under the finger now is the pressed one, then OnEndDrag when dragging.
// Then the selected element gets OnUpdateSelected (an input field types the frame's text there).
// Without an enabled event system nothing is pressed; hit-testing still answers.
//
// Selectable is the base of everything that can be pressed (buttons, toggles, sliders, input
// fields). Its pointer methods are called whether or not it is interactable; each control
// decides, so that a disabled button still covers what is behind it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Graphic.h"

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};                       // screen pixels, origin bottom-left
    Vector2 delta{0.0f};                          // since the previous frame
    Vector2 pressPosition{0.0f};                  // where the finger went down
    GameObject* pointerCurrentRaycast = nullptr;  // the object hit under the finger now
    bool dragging = false;
};

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // The graphic that shows the control's state; the renderer may tint it.
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    // Interactable, active and enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    virtual void OnPointerDown(const PointerEventData& data);
    virtual void OnPointerUp(const PointerEventData& data);
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
    // Controls that follow a drag say so; they may start without the drag threshold.
    virtual bool handlesDrag() const { return false; }
    virtual bool usesDragThreshold() const { return true; }
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnUpdateSelected() {}

    void OnDisable() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pressed_ = false;
};

class EventSystem : public Component {
public:
    // The first enabled event system of this boot, or null.
    static EventSystem* current();

    // Whether the pointer is over an interface element that would catch it: a raycast target
    // graphic, active, not let through by a canvas group. -1 is the mouse, which is pointer 0;
    // a pointer that is not down is tested where it was last seen.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    GameObject* currentSelectedGameObject() const;
    // Moves the keyboard to this object's Selectable (null: to nothing), with OnDeselect and
    // OnSelect.
    void SetSelectedGameObject(GameObject* selected);

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int dragThreshold_ = 10;
};

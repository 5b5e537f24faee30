#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle and set by pressing or
// dragging along the slider.
//
// The value is always inside [minValue, maxValue] (whole numbers when asked); setting it outside
// clamps it, and changing the range clamps it again. onValueChanged is raised once for each
// change of the value, never for a set that leaves it where it was. The fill's anchors cover
// the part from the start to the value and the handle's anchors sit at the value, along the
// slider's direction. A press jumps the value to the pointer, except on the handle, which is
// then dragged from where it was grabbed; dragging needs no threshold.
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    float minValue() const { return minValue_; }
    void SetMinValue(float min);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEventData& data) override;
    bool handlesDrag() const override { return true; }
    bool usesDragThreshold() const override { return false; }
    void OnDrag(const PointerEventData& data) override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void ShowValue();
    // The rectangle the pointer is measured against: the handle's or fill's parent, else ours.
    const RectTransform* TrackRect() const;
    void FollowPointer(Vector2 screenPosition);
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Vector2 grabOffset_{0.0f};  // where on the handle it was grabbed, in the track's space
};

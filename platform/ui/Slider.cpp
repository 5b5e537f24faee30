/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Value
 * changes pass through Set, which clamps, stores, shows and then notifies. Pointer input takes the
 * opposite path: FollowPointer turns a screen point into a fraction of the track and hands it to
 * SetNormalizedValue. OnPointerDown sets the grab offset that later drags subtract, so a press has
 * to precede them.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

// NaN becomes the minimum, since std::clamp would let it through and it would never compare equal
// in Set. The bounds are sorted because std::clamp requires low <= high, so a range from 10 down
// to 0 works too.
float Slider::Clamp(float value) const {
    if (std::isnan(value)) value = minValue_;
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    value = std::clamp(value, low, high);
    return wholeNumbers_ ? std::round(value) : value;
}

// Compares after clamping: at 1 in a range of 0 to 1, setting 5 changes nothing and raises
// nothing. The value is stored and shown before listeners run, so they read the new state.
void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    ShowValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

// Equal ends would divide by zero. A descending range works: 7 between 10 and 0 is -3 / -10 = 0.3.
float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    normalized = std::clamp(normalized, 0.0f, 1.0f);
    SetValue(minValue_ + (maxValue_ - minValue_) * normalized);
}

void Slider::SetMinValue(float min) {
    minValue_ = min;
    Set(value_, true);
    // Needed even when Set returns early: raising the minimum from 0 to 4 leaves a value of 5
    // alone, but its place in a range up to 10 goes from 0.5 to about 0.17.
    ShowValue();
}
void Slider::SetMaxValue(float max) {
    maxValue_ = max;
    Set(value_, true);
    ShowValue();
}
void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}
void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    ShowValue();
}

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = fill;
    ShowValue();
}
void Slider::SetHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    ShowValue();
}

// Here n counts from the left or bottom whatever the direction. At a quarter, right to left, n is
// 0.75: the fill spans 0.75 to 1 and the handle sits at 0.75. Anchors on the other axis are kept.
void Slider::ShowValue() {
    const int i = axis();
    const float n = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 low = fill->anchorMin(), high = fill->anchorMax();
        low[i] = reversed() ? n : 0.0f;
        high[i] = reversed() ? 1.0f : n;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 low = handle->anchorMin(), high = handle->anchorMax();
        low[i] = high[i] = n;
        handle->SetAnchors(low, high);
    }
}

// The handle's parent is tried before the fill's.
const RectTransform* Slider::TrackRect() const {
    for (const RectTransform* part : {handleRect_.Get(), fillRect_.Get()}) {
        if (part == nullptr) continue;
        if (const Transform* parent = part->transform()->parent()) {
            if (const RectTransform* rt = parent->GetComponent<RectTransform>()) return rt;
        }
    }
    return gameObject()->GetComponent<RectTransform>();
}

void Slider::FollowPointer(Vector2 screenPosition) {
    const RectTransform* track = TrackRect();
    Vector2 local;
    if (track == nullptr || !track->ScreenPointToLocalPoint(screenPosition, local)) return;
    local -= grabOffset_;
    const Rect r = track->rect();
    const int i = axis();
    // Local points count from the track's pivot, so the near edge is subtracted: on a track 200
    // wide with its pivot centred, a local x of 50 is (50 + 100) / 200 = 0.75.
    const float start = i == 0 ? r.x : r.y;
    const float length = i == 0 ? r.width : r.height;
    if (!(length > 0.0f)) return;
    float n = std::clamp((local[i] - start) / length, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    // Cleared first, so a press beside the handle isn't shifted by an earlier grab.
    grabOffset_ = Vector2(0.0f);
    const RectTransform* handle = handleRect_.Get();
    const RectTransform* track = TrackRect();
    Vector2 onTrack, handleCentre;
    // Pointer and handle centre are both measured in the track's space, the one FollowPointer
    // subtracts in. Grabbed 3 units right of its centre, the handle keeps trailing the pointer by
    // 3.
    if (handle != nullptr && track != nullptr && handle->ContainsScreenPoint(data.position) &&
        track->ScreenPointToLocalPoint(data.position, onTrack) &&
        track->ScreenPointToLocalPoint(handle->screenCenter(), handleCentre)) {
        // Grabbing the handle keeps it under the finger instead of jumping to it.
        grabOffset_ = onTrack - handleCentre;
        return;
    }
    FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data.position);
}

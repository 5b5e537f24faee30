/*
 * Moves an element between two configured points. Show and Hide pass each point through the
 * virtual Place, then to MoveTo for a jump or TweenTo for a tween, so a derived class changes the
 * meaning of the points by overriding Place alone.
 */
#include "shell/SimpleAnimation/SimpleAnimSlide.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace Kestrelway::SimpleAnimation {

void SimpleAnimSlide::Initialize() {
    if (initialized) return;
    // Left empty when the element has no RectTransform; the three position helpers then fall back
    // to the local position.
    rect = GetComponent<::RectTransform>();
    SimpleAnimBase::Initialize();
}

Vector2 SimpleAnimSlide::CurrentPosition() const {
    if (const ::RectTransform* r = rect.Get()) return r->anchoredPosition();
    const Vector3 local = transform()->localPosition();
    return {local.x, local.y};
}

void SimpleAnimSlide::MoveTo(Vector2 position) {
    if (::RectTransform* r = rect.Get()) {
        r->SetAnchoredPosition(position);
    } else {
        // Sets z to 0 whatever it was before, as the tween's target does.
        transform()->SetLocalPosition({position.x, position.y, 0.0f});
    }
}

Tween SimpleAnimSlide::TweenTo(Vector2 position) {
    // Must choose the same coordinates as MoveTo, or a show would start in one system and end in
    // another.
    if (::RectTransform* r = rect.Get()) return DOAnchorPos(r, position, PlayDuration());
    return DOLocalMove(transform(), {position.x, position.y, 0.0f}, PlayDuration());
}

void SimpleAnimSlide::Show(EndCallback onEndStart, bool immediately) {
    Initialize();
    if (immediately) {
        MoveTo(Place(posEnd));
        CallBack(onEndStart);
        return;
    }
    MoveTo(Place(posStart));
    AsShow(TweenTo(Place(posEnd)), std::move(onEndStart));
}

void SimpleAnimSlide::Hide(EndCallback onEndHide, bool immediately) {
    Initialize();
    if (immediately) {
        MoveTo(Place(posStart));
        CallBack(onEndHide);
        return;
    }
    // Without a MoveTo first, a hide during a show turns back from where the element is.
    AsHide(TweenTo(Place(posStart)), std::move(onEndHide));
}

}  // namespace Kestrelway::SimpleAnimation

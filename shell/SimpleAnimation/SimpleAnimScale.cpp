/*
 * Tweens the local scale, using the base class's Initialize since there is nothing to look up. The
 * immediate branches set the end state without a tween and call back before returning.
 */
#include "shell/SimpleAnimation/SimpleAnimScale.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace Kestrelway::SimpleAnimation {

void SimpleAnimScale::Show(EndCallback onEndStart, bool immediately) {
    Initialize();
    if (immediately) {
        transform()->SetLocalScale(Vector3(scaleEnd));
        CallBack(onEndStart);
        return;
    }
    // A show always restarts from scaleStart, even when the element is partly visible.
    transform()->SetLocalScale(Vector3(scaleStart));
    AsShow(DOScale(transform(), scaleEnd, PlayDuration()), std::move(onEndStart));
}

void SimpleAnimScale::Hide(EndCallback onEndHide, bool immediately) {
    Initialize();
    if (immediately) {
        transform()->SetLocalScale(Vector3(scaleStart));
        CallBack(onEndHide);
        return;
    }
    // No start value is set: a hide requested at scale 0.6 shrinks from 0.6 to scaleStart, still
    // over the full duration.
    AsHide(DOScale(transform(), scaleStart, PlayDuration()), std::move(onEndHide));
}

}  // namespace Kestrelway::SimpleAnimation

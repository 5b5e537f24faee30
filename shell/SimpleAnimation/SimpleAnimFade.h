#pragma once
// Fades the element's opacity group (a CanvasGroup on the same object): a show sets it to
// opacityStart and tweens it to opacityEnd, a hide sets it to opacityEnd and tweens it back. An
// element without a group is a set-up error: said once when it wakes, and the fade does nothing.
#include "platform/ui/CanvasGroup.h"
#include "shell/SimpleAnimation/SimpleAnimBase.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimFade : public SimpleAnimBase {
public:
    float opacityStart = 0.0f;
    float opacityEnd = 1.0f;
    Ref<::CanvasGroup> canvasGroup;  // found on the element at Initialize

    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(EndCallback onEndStart, bool immediately) override;
    void Hide(EndCallback onEndHide, bool immediately) override;
    void Initialize() override;
};

}  // namespace Kestrelway::SimpleAnimation

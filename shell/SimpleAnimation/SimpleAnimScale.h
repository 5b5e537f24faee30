#pragma once
// Scales the element uniformly: a show sets the local scale to scaleStart and tweens it to
// scaleEnd, a hide tweens it from wherever it is back to scaleStart.
#include "shell/SimpleAnimation/SimpleAnimBase.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimScale : public SimpleAnimBase {
public:
    float scaleStart = 0.0f;
    float scaleEnd = 1.0f;

    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(EndCallback onEndStart, bool immediately) override;
    void Hide(EndCallback onEndHide, bool immediately) override;
};

}  // namespace Kestrelway::SimpleAnimation

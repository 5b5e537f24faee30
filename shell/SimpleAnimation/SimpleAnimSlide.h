#pragma once
// Slides the element: a show puts it at posStart and tweens it to posEnd, a hide tweens it from
// wherever it is back to posStart. Positions are the anchored position of the element's rectangle
// when it has one, else its local position with z = 0.
#include "platform/math/MathTypes.h"
#include "platform/ui/RectTransform.h"
#include "shell/SimpleAnimation/SimpleAnimBase.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimSlide : public SimpleAnimBase {
public:
    Vector2 posStart{0.0f, 0.0f};
    Vector2 posEnd{0.0f, 0.0f};
    Ref<::RectTransform> rect;  // the element's own, taken when it is created

    Vector2 PosStart() const { return posStart; }
    void SetPosStart(Vector2 position) { posStart = position; }
    Vector2 PosEnd() const { return posEnd; }
    void SetPosEnd(Vector2 position) { posEnd = position; }

    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(EndCallback onEndStart, bool immediately) override;
    void Hide(EndCallback onEndHide, bool immediately) override;
    // Takes the rectangle before anything moves the element.
    void Initialize() override;

protected:
    // Where a configured position puts the element.
    virtual Vector2 Place(Vector2 position) const { return position; }
    Vector2 CurrentPosition() const;

private:
    void MoveTo(Vector2 position);
    Tween TweenTo(Vector2 position);
};

}  // namespace Kestrelway::SimpleAnimation

/*
 * Animates the alpha of a CanvasGroup. Both operations first jump to the opposite end of the fade,
 * so with the default opacities a show requested at alpha 0.5 restarts from 0.
 */
#include "shell/SimpleAnimation/SimpleAnimFade.h"

#include "platform/tween/TweenShortcuts.h"
#include "utils/SceneRefs.h"

namespace Kestrelway::SimpleAnimation {

void SimpleAnimFade::Initialize() {
    if (initialized) return;
    SimpleAnimBase::Initialize();
    // A group assigned beforehand is kept; the look-up only fills an empty reference.
    if (!canvasGroup) canvasGroup = GetComponent<::CanvasGroup>();
    CheckSceneRefs(*this, "SimpleAnimFade", {SCENE_REF(canvasGroup)});
}

void SimpleAnimFade::Show(EndCallback onEndStart, bool immediately) {
    Initialize();
    ::CanvasGroup* group = canvasGroup.Get();
    // Without a group the request ends here, and onEndStart is not called.
    if (group == nullptr) return;
    if (immediately) {
        group->SetAlpha(opacityEnd);
        CallBack(onEndStart);
        return;
    }
    group->SetAlpha(opacityStart);
    AsShow(DOFade(group, opacityEnd, PlayDuration()), std::move(onEndStart));
}

void SimpleAnimFade::Hide(EndCallback onEndHide, bool immediately) {
    Initialize();
    ::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    if (immediately) {
        group->SetAlpha(opacityStart);
        CallBack(onEndHide);
        return;
    }
    // Starts from full opacityEnd even if a show was still under way, unlike the scale and slide
    // hides, which start from the current state.
    group->SetAlpha(opacityEnd);
    AsHide(DOFade(group, opacityStart, PlayDuration()), std::move(onEndHide));
}

}  // namespace Kestrelway::SimpleAnimation

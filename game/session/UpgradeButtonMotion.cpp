/*
 * Polls two animators once a frame and plays their parameters as tweens. The arrow's resting place
 * is read on waking, because both the bob and the return from it are measured from there.
 */
#include "game/session/UpgradeButtonMotion.h"

#include "game/session/UpgradeButtonUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/RectTransform.h"
#include "utils/SceneRefs.h"

void UpgradeButtonMotion::Awake() {
    if (!CheckSceneRefs(*this, "UpgradeButtonMotion",
                        {SCENE_REF(_animator), SCENE_REF(_wiggled), SCENE_REF(_arrowAnimator),
                         SCENE_REF(_arrow)}))
        return;
    _arrowRest = _arrow->anchoredPosition();
    _arrow->gameObject()->SetActive(false);
}

void UpgradeButtonMotion::Update() {
    if (_animator->IsTriggerSet(UpgradeButtonUIController::ASK_FOR_UPGRADE)) {
        // Clearing the trigger makes one request play one wiggle rather than restart it on the
        // next frame.
        _animator->ResetTrigger(UpgradeButtonUIController::ASK_FOR_UPGRADE);
        Transform* t = _wiggled->transform();
        DOTween::Kill(t);
        // A wiggle cut short leaves the button tilted, so the angle is zeroed before the new one
        // takes it as its start.
        t->SetLocalEulerAngles(Vector3(0.0f));
        // There and back four times, ending where it started.
        DOLocalRotate(t, {0.0f, 0.0f, _wiggleAngle}, _wiggleTime)
            .SetEase(Ease::InOutSine)
            .SetLoops(4, LoopType::Yoyo)
            .OnComplete(Callback<>([t] { t->SetLocalEulerAngles(Vector3(0.0f)); }, t));
    }
    const bool jumping = _arrowAnimator->GetBool(UpgradeButtonUIController::IS_JUMPING);
    // Acting on changes alone lets the bob run on; a call each frame would keep sending the arrow
    // back to rest.
    if (jumping != _jumping) SetJumping(jumping);
}

void UpgradeButtonMotion::SetJumping(bool jumping) {
    _jumping = jumping;
    RectTransform* arrow = _arrow.Get();
    DOTween::Kill(arrow);
    arrow->SetAnchoredPosition(_arrowRest);
    arrow->gameObject()->SetActive(jumping);
    if (jumping) {
        DOAnchorPos(arrow, _arrowRest + Vector2(0.0f, _bobHeight), _bobTime)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

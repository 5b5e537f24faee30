#pragma once
// Plays an upgrade button's animator parameters as tweens: the trigger "AskForUpgrade" wiggles the
// button, and while "IsJumping" is on, an arrow beside it bobs up and down.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class Animator;
class GameObject;
class RectTransform;

class UpgradeButtonMotion : public Component {
public:
    // Set in the scene.
    Ref<Animator> _animator;       // carries "AskForUpgrade"
    Ref<GameObject> _wiggled;      // what the wiggle turns
    Ref<Animator> _arrowAnimator;  // carries "IsJumping"
    Ref<RectTransform> _arrow;     // shown and bobbing while it is on
    float _bobHeight = 22.0f;      // canvas units
    float _bobTime = 0.35f;        // seconds one way
    float _wiggleAngle = 9.0f;     // degrees
    float _wiggleTime = 0.07f;     // seconds one way

    void Awake() override;
    void Update() override;

    bool IsArrowJumping() const { return _jumping; }

private:
    void SetJumping(bool jumping);

    bool _jumping = false;
    Vector2 _arrowRest{0.0f};
};

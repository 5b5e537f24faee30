#pragma once
// The reward chest at the top of the stair: closed, with its effects off, until a pyramid tall
// enough to pass the last step reaches it; then the animator's "Open" trigger throws the lid back
// and the glow and the confetti burst out of it.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Animator.h"

class RewardChestController : public Component {
public:
    static constexpr const char* OPEN_TRIGGER = "Open";
    static constexpr const char* CLOSED_STATE = "Closed";
    static constexpr const char* OPEN_STATE = "Open";
    static constexpr float OPEN_TIME = 0.5f;

    // Set in the template; the animator may be left out.
    Ref<Animator> _chestAnimator;
    Ref<GameObject> _chestOpenEffect;
    Ref<GameObject> _confetiChestEffect;

    // The chest's state table, shared by every chest: "Closed" until "Open".
    static std::shared_ptr<const AnimatorController> MakeController();

    void Awake() override;

    void SetUpChest();
    void OpenChest();
};

// Poses the lid from the chest's animator after it has stepped: shut while "Closed", swinging
// back to `_openAngle` (degrees about the hinge's x axis) over the "Open" state.
class ChestLidClip : public Component {
public:
    Ref<Animator> _animator;
    float _openAngle = 110.0f;

    void Awake() override;
    void LateUpdate() override;

    // 0 shut, 1 thrown back.
    float Opened() const;
};

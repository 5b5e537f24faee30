#pragma once
// The boss's animations: a state table shared by every boss model, and the pose each state
// stands for, put on the model's limbs after the animator has stepped each frame (our animator
// plays states and events, not skeletal clips).
//
// States: "Idle" (breathing, looped), "Run" (looped), "Attack1" (an overhead smash onto the
// ground in front), "Attack2" (a low sweep across the front, right to left), both going back to
// "Idle" when they end, and "Die" (falling backwards, then lying still). The triggers of the
// same names enter them: "Idle", "Run" and "Die" from any state, the attacks from "Idle" or
// "Run", so that a swing is never cut short (an attack asked for during one follows it). Each
// attack raises "StartAttack" when the weapon starts to fall or sweep, "PlayHitEffect" where it
// strikes and "StopAttack" once it has passed, so the weapon is deadly only along the blow.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Animator.h"

class BossPoseClip : public Component {
public:
    static constexpr const char* IDLE_STATE = "Idle";
    static constexpr const char* RUN_STATE = "Run";
    static constexpr const char* SMASH_STATE = "Attack1";
    static constexpr const char* SWEEP_STATE = "Attack2";
    static constexpr const char* DIE_STATE = "Die";

    static constexpr float IDLE_TIME = 2.0f;
    static constexpr float RUN_TIME = 0.7f;
    static constexpr float SMASH_TIME = 1.5f;
    static constexpr float SWEEP_TIME = 1.6f;
    static constexpr float DIE_TIME = 1.6f;

    // The limbs the pose moves; set by the model's builder. The weapon hangs under _rightArm.
    Ref<Animator> _animator;
    Ref<GameObject> _root;  // turns about the feet (the fall)
    Ref<GameObject> _hips;  // the upper body: lean, twist, bob
    Ref<GameObject> _head;
    Ref<GameObject> _rightArm;
    Ref<GameObject> _leftArm;
    Ref<GameObject> _rightLeg;
    Ref<GameObject> _leftLeg;
    float _hipHeight = 2.4f;  // rest height of _hips above _root

    static std::shared_ptr<const AnimatorController> MakeController();

    // The pose as angles in degrees: forward is positive for the arms (a hanging arm at 90
    // points straight ahead), for the lean (bending over) and for the legs.
    struct Pose {
        float fall = 0.0f;  // backwards, about the feet
        float bob = 0.0f;   // hips up and down, units
        float lean = 0.0f;
        float twist = 0.0f;  // upper body about the vertical, positive to the right
        float nod = 0.0f;
        float rightArm = 10.0f;
        float leftArm = 10.0f;
        float armSpread = 12.0f;    // both arms outwards
        float weaponAcross = 0.0f;  // the weapon arm inwards (negative) across the body
        float rightLeg = 0.0f;
        float leftLeg = 0.0f;
    };
    // The pose of `state` at `seconds` into it.
    static Pose PoseAt(std::string_view state, float seconds);

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply(const Pose& pose);
};

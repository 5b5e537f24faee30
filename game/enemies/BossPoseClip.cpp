#include "game/enemies/BossPoseClip.h"

#include <algorithm>
#include <cmath>

#include "game/crowd/AnimationEventTrigger.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

namespace {

using Mode = AnimatorController::ConditionMode;
using Pose = BossPoseClip::Pose;

// The smash: wind up over the shoulder, fall onto the ground in front, rest there, recover. The
// arm swings in across the body as it falls, so the blow lands straight ahead of the boss where
// the crowd gathers (about 2 units out), not beside it.
constexpr float kSmashArm = 44.0f;
constexpr float kSmashTurn = 0.0f;
constexpr float kSmashAcross = -26.0f;  // from the arms' spread of 12
constexpr float kSmashWindUp = 0.5f;
constexpr float kSmashStrike = 0.68f;
// The blow's shock (the boss's body shakes, shoving the crowd back) comes just after the weapon
// is harmless again, so the shove does not throw stickmen into it.
constexpr float kSmashShock = 0.69f;
constexpr float kSmashStop = 0.68f;
constexpr float kSmashHold = 0.95f;
// The sweep: wind up to the right, sweep across to the left, hold, recover. The arm is held in
// across the body, so the weapon's head skims the ground about 2.3 units around the boss.
constexpr float kSweepArm = 46.0f;
constexpr float kSweepAcross = -24.0f;
constexpr float kSweepWindUp = 0.55f;
constexpr float kSweepEnd = 0.85f;
// Deadly only while the head crosses the front, some 25 degrees either side.
constexpr float kSweepStart = 0.67f;
constexpr float kSweepStop = 0.73f;
constexpr float kSweepShock = 0.74f;
constexpr float kSweepHold = 1.05f;
// The fall.
constexpr float kDieStagger = 0.3f;
constexpr float kDieFallen = 1.1f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0 .. 1 over [from, to] of `t`, eased both ways.
float Span(float t, float from, float to) {
    return Smooth((t - from) / (to - from));
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Pose Idle(float t) {
    const float wave = std::sin(t / BossPoseClip::IDLE_TIME * 2.0f * Math::kPi);
    Pose p;
    p.bob = 0.06f * wave;
    p.lean = 3.0f + 2.0f * wave;
    p.rightArm = 10.0f + 4.0f * wave;
    p.leftArm = 10.0f - 4.0f * wave;
    p.nod = -2.0f * wave;
    return p;
}

Pose Run(float t) {
    const float swing = std::sin(t / BossPoseClip::RUN_TIME * 2.0f * Math::kPi);
    Pose p;
    p.bob = 0.18f * std::fabs(swing);
    p.lean = 12.0f;
    p.rightLeg = 32.0f * swing;
    p.leftLeg = -32.0f * swing;
    p.rightArm = 20.0f - 28.0f * swing;
    p.leftArm = 20.0f + 28.0f * swing;
    return p;
}

Pose Smash(float t) {
    Pose p;
    if (t < kSmashWindUp) {
        const float k = Span(t, 0.0f, kSmashWindUp);
        p.rightArm = Mix(10.0f, 200.0f, k);
        p.lean = Mix(3.0f, -12.0f, k);
        p.twist = Mix(0.0f, 10.0f, k);
        p.leftArm = Mix(10.0f, 40.0f, k);
        p.nod = Mix(0.0f, -10.0f, k);
    } else if (t < kSmashStrike) {
        // Falling faster and faster.
        const float k = std::clamp((t - kSmashWindUp) / (kSmashStrike - kSmashWindUp), 0.0f, 1.0f);
        const float fall = k * k;
        p.rightArm = Mix(200.0f, kSmashArm, fall);
        p.lean = Mix(-12.0f, 25.0f, fall);
        p.twist = Mix(10.0f, kSmashTurn, fall);
        p.weaponAcross = Mix(0.0f, kSmashAcross, fall);
        p.leftArm = Mix(40.0f, -10.0f, fall);
        p.nod = Mix(-10.0f, 12.0f, fall);
    } else if (t < kSmashHold) {
        p.rightArm = kSmashArm;
        p.lean = 25.0f;
        p.twist = kSmashTurn;
        p.weaponAcross = kSmashAcross;
        p.leftArm = -10.0f;
        p.nod = 12.0f;
    } else {
        const float k = Span(t, kSmashHold, BossPoseClip::SMASH_TIME);
        p.rightArm = Mix(kSmashArm, 10.0f, k);
        p.lean = Mix(25.0f, 3.0f, k);
        p.twist = Mix(kSmashTurn, 0.0f, k);
        p.weaponAcross = Mix(kSmashAcross, 0.0f, k);
        p.leftArm = Mix(-10.0f, 10.0f, k);
        p.nod = Mix(12.0f, 0.0f, k);
    }
    p.rightLeg = -8.0f * Span(t, 0.3f, kSmashStrike) * (1.0f - Span(t, kSmashHold, 1.4f));
    p.leftLeg = 14.0f * Span(t, 0.3f, kSmashStrike) * (1.0f - Span(t, kSmashHold, 1.4f));
    return p;
}

Pose Sweep(float t) {
    Pose p;
    float reach = 0.0f;  // 0 rest, 1 arm out low with the body bent
    if (t < kSweepWindUp) {
        const float k = Span(t, 0.0f, kSweepWindUp);
        reach = k;
        p.twist = Mix(0.0f, 80.0f, k);
    } else if (t < kSweepEnd) {
        const float k = Span(t, kSweepWindUp, kSweepEnd);
        reach = 1.0f;
        p.twist = Mix(80.0f, -80.0f, k);
    } else if (t < kSweepHold) {
        reach = 1.0f;
        p.twist = -80.0f;
    } else {
        const float k = Span(t, kSweepHold, BossPoseClip::SWEEP_TIME);
        reach = 1.0f - k;
        p.twist = Mix(-80.0f, 0.0f, k);
    }
    p.rightArm = Mix(10.0f, kSweepArm, reach);
    p.lean = Mix(3.0f, 30.0f, reach);
    p.leftArm = Mix(10.0f, 35.0f, reach);
    p.weaponAcross = kSweepAcross * reach;
    p.leftLeg = 12.0f * reach;
    p.rightLeg = -10.0f * reach;
    p.nod = -12.0f * reach;  // keeps looking at the crowd while bent
    return p;
}

Pose Die(float t) {
    Pose p;
    const float stagger = Span(t, 0.0f, kDieStagger);
    const float k = std::clamp((t - kDieStagger) / (kDieFallen - kDieStagger), 0.0f, 1.0f);
    const float settle = std::sin(Span(t, kDieFallen, BossPoseClip::DIE_TIME) * Math::kPi);
    p.fall = 86.0f * k * k - 4.0f * settle;
    p.lean = Mix(-15.0f * stagger, 10.0f, k);
    p.rightArm = Mix(10.0f, 150.0f, stagger * (1.0f - k) + k);
    p.leftArm = Mix(10.0f, 130.0f, stagger * (1.0f - k) + k);
    p.armSpread = Mix(12.0f, 60.0f, k);
    p.rightLeg = 20.0f * k;
    p.leftLeg = 5.0f * k;
    p.nod = -20.0f * stagger;
    return p;
}

}  // namespace

std::shared_ptr<const AnimatorController> BossPoseClip::MakeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto table = std::make_shared<AnimatorController>();
        const char* const states[] = {IDLE_STATE, RUN_STATE, SMASH_STATE, SWEEP_STATE, DIE_STATE};
        for (const char* state : states)
            table->AddParameter(state, AnimatorControllerParameterType::Trigger);
        const auto event = [](const char* name, float time) {
            AnimationEvent e;
            e.functionName = name;
            e.time = time;
            return e;
        };
        table->AddState({IDLE_STATE, IDLE_TIME, true, 1.0f, {}});
        table->AddState({RUN_STATE, RUN_TIME, true, 1.0f, {}});
        table->AddState({SMASH_STATE,
                         SMASH_TIME,
                         false,
                         1.0f,
                         {event(AnimationEventTrigger::START_ATTACK, kSmashWindUp),
                          event(AnimationEventTrigger::PLAY_HIT_EFFECT, kSmashShock),
                          event(AnimationEventTrigger::STOP_ATTACK, kSmashStop)}});
        table->AddState({SWEEP_STATE,
                         SWEEP_TIME,
                         false,
                         1.0f,
                         {event(AnimationEventTrigger::START_ATTACK, kSweepStart),
                          event(AnimationEventTrigger::PLAY_HIT_EFFECT, kSweepShock),
                          event(AnimationEventTrigger::STOP_ATTACK, kSweepStop)}});
        table->AddState({DIE_STATE, DIE_TIME, false, 1.0f, {}});
        // A swing is never cut short: an attack asked for meanwhile waits for the next idle.
        for (const char* state : {IDLE_STATE, RUN_STATE, DIE_STATE})
            table->AddTransition({"", state, {{Mode::If, state}}});
        for (const char* from : {IDLE_STATE, RUN_STATE}) {
            for (const char* swing : {SMASH_STATE, SWEEP_STATE})
                table->AddTransition({from, swing, {{Mode::If, swing}}});
        }
        table->AddTransition({SMASH_STATE, IDLE_STATE, {}, true, 1.0f});
        table->AddTransition({SWEEP_STATE, IDLE_STATE, {}, true, 1.0f});
        return table;
    }();
    return controller;
}

BossPoseClip::Pose BossPoseClip::PoseAt(std::string_view state, float seconds) {
    if (state == RUN_STATE) return Run(seconds);
    if (state == SMASH_STATE) return Smash(seconds);
    if (state == SWEEP_STATE) return Sweep(seconds);
    if (state == DIE_STATE) return Die(seconds);
    return Idle(seconds);
}

void BossPoseClip::Awake() {
    CheckSceneRefs(
        *this, "BossPoseClip",
        {SCENE_REF(_animator), SCENE_REF(_root), SCENE_REF(_hips), SCENE_REF(_head),
         SCENE_REF(_rightArm), SCENE_REF(_leftArm), SCENE_REF(_rightLeg), SCENE_REF(_leftLeg)});
}

void BossPoseClip::LateUpdate() {
    const Animator& animator = *_animator;
    const AnimatorController::State* state =
        animator.runtimeAnimatorController() != nullptr
            ? animator.runtimeAnimatorController()->FindState(animator.currentStateName())
            : nullptr;
    const float length = state != nullptr ? state->length : IDLE_TIME;
    float seconds = animator.normalizedTime() * length;
    if (state != nullptr && state->loop && length > 0.0f) seconds = Math::Repeat(seconds, length);
    Apply(PoseAt(animator.currentStateName(), seconds));
}

void BossPoseClip::Apply(const Pose& p) {
    // A hanging limb turned forward by a positive angle turns about -x; a body bending over
    // turns about +x.
    _root->transform()->SetLocalRotation(Math::Euler(-p.fall, 0.0f, 0.0f));
    _hips->transform()->SetLocalPosition({0.0f, _hipHeight + p.bob, 0.0f});
    _hips->transform()->SetLocalRotation(Math::Euler(p.lean, p.twist, 0.0f));
    _head->transform()->SetLocalRotation(Math::Euler(p.nod, 0.0f, 0.0f));
    _rightArm->transform()->SetLocalRotation(
        Math::Euler(-p.rightArm, 0.0f, p.armSpread + p.weaponAcross));
    _leftArm->transform()->SetLocalRotation(Math::Euler(-p.leftArm, 0.0f, -p.armSpread));
    _rightLeg->transform()->SetLocalRotation(Math::Euler(-p.rightLeg, 0.0f, 0.0f));
    _leftLeg->transform()->SetLocalRotation(Math::Euler(-p.leftLeg, 0.0f, 0.0f));
}

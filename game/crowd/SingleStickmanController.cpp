/*
 * Carries one stickman from set-up through running, fighting and stage events to its return to the
 * pool. SetUpStickman ties it to the brain that its death is reported to. Each cause of death sets
 * _isDead and ends in ReportAndDeactivate, at once or after the tweens that show the death; that
 * step tells the brain, resets the state and puts the object away. Killing those tweens early
 * would leave a dead stickman unreported.
 */
#include "game/crowd/SingleStickmanController.h"

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/StickmanMeshAnimator.h"
#include "game/session/GameConstants.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/tween/DOTween.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

namespace {

constexpr float DIE_EFFECT_HEIGHT = 1.3f;
constexpr float DIE_EFFECT_LIFETIME = 1.5f;
constexpr float BLOOD_HEIGHT = 0.02f;
constexpr float BLOOD_CHANCE = 0.2f;
constexpr float BLOOD_LIFETIME = 3.0f;
constexpr float DIE_PUNCH = 0.25f;
constexpr float DIE_PUNCH_TIME = 0.08f;
constexpr float JUMP_POWER = 5.0f;
constexpr float JUMP_TIME = 1.0f;
constexpr float FALL_DEPTH = 4.0f;
constexpr float FALL_TIME = 0.4f;
constexpr float GROUND_RAY_LENGTH = 5.0f;
constexpr float BOSS_THROW_CHANCE = 0.1f;
constexpr float BOSS_THROW_BACK = 5.5f;
constexpr float BOSS_THROW_SPREAD = 2.0f;

}  // namespace

void SingleStickmanController::Awake() {
    if (!CheckSceneRefs(
            *this, "SingleStickmanController",
            {SCENE_REF(_rigidBody), SCENE_REF(_meshRenderer), SCENE_REF(_stickmanCollider),
             SCENE_REF(_meshAnimator), SCENE_REF(_dieEffect), SCENE_REF(_bloodPoolEffect)}))
        return;
    _modelRestRotation = _meshAnimator->transform()->localRotation();
}

void SingleStickmanController::SetUpStickman(AbstractStickmansBrain* brain) {
    _stickmanBrain = brain;
    // AttackByBoss and MoveToStair leave the body kinematic and ResetForPool does not undo it, so
    // a reused stickman relies on this line to react to forces again.
    _rigidBody->SetIsKinematic(false);
    // The colour comes from a parent, so the stickman must already sit under its crowd; otherwise
    // it keeps the colour it had.
    if (const auto* effects = GetComponentInParent<CharacterEffectController>())
        ChangeSingleStickmanColor(effects->GetCurrentPropertyBlock());
}

void SingleStickmanController::ChangeSingleStickmanColor(const MaterialPropertyBlock& block) {
    _meshRenderer->SetPropertyBlock(block);
}

void SingleStickmanController::AddForceToTarget(const Vector3& force) {
    if (_isDead) return;
    _rigidBody->AddForce(force, ForceMode::Acceleration);
}

// ---------------------------------------------------------------------------------------------
// Animations.

void SingleStickmanController::SetStickmanRun(bool isRange) {
    _stickmanState = StickmanState::running;
    _meshAnimator->SetAnimation(isRange ? AnimationList::RunningBow : AnimationList::Running, 0);
}

void SingleStickmanController::SetStickmanAttack() {
    // A repeated call keeps the attack drawn first instead of drawing another in the middle of the
    // fight.
    if (_stickmanState == StickmanState::attacking) return;
    _stickmanState = StickmanState::attacking;
    const AnimationList attack =
        Random::value() < 0.5f ? AnimationList::AttackPunch : AnimationList::AttackKick;
    _meshAnimator->SetAnimation(attack, 0);
}

void SingleStickmanController::SetStickmanIdle(bool isRange) {
    _meshAnimator->SetAnimation(isRange ? AnimationList::IdleBow : AnimationList::Idle, 0);
}

// ---------------------------------------------------------------------------------------------
// Fighting and dying.

void SingleStickmanController::SetAllowForImpactEnable(int layer) {
    _isImpactEnable = true;
    _impactLayer = layer;
}

void SingleStickmanController::RemoveStickmanDamage() {
    _isLethal = false;
}

void SingleStickmanController::OnCollisionEnter(const Collision& collision) {
    if (!_isImpactEnable) return;
    const AbstractStickmansBrain* brain = _stickmanBrain.Get();
    if (brain == nullptr || brain->GetBrainState() != AbstractStickmansBrain::BrainState::Attack)
        return;
    GameObject* other = collision.gameObject();
    if (other == nullptr || other->layer() != _impactLayer) return;
    auto* opponent = other->GetComponent<SingleStickmanController>();
    if (opponent == nullptr) return;
    // Both sides can get this callback for the same touch. The first one marks the dead, and the
    // second stops here, so a touch costs at most one stickman on each side.
    if (_isDead || opponent->_isDead) return;
    if (_isLethal) opponent->SetStickmanDie(true);
    SetStickmanDie(true);
}

// A grounded death plays the effects and reports after the punch; an ungrounded one reports at
// once and shows nothing. The check for an active object is needed because ResetForPool clears
// _isDead, so the flag alone would let a stickman that was just put away die and be reported
// twice.
void SingleStickmanController::SetStickmanDie(bool isGrounded) {
    // A stickman already put away cannot die again in the step that put it away.
    if (_isDead || !gameObject()->activeInHierarchy()) return;
    _isDead = true;
    if (isGrounded)
        PlayDieSequence();
    else
        ReportAndDeactivate();
}

// Expects _isDead to be set by the caller. The effects are pooled objects with their own
// lifetimes, so they play on for seconds after the stickman itself has gone.
void SingleStickmanController::PlayDieSequence() {
    const Vector3 position = transform()->position();
    if (GameObject* spawned = PoolManager::Spawn(
            _dieEffect.Get(), position + Vector3(0.0f, DIE_EFFECT_HEIGHT, 0.0f), Math::Identity()))
        PoolManager::Despawn(spawned, DIE_EFFECT_LIFETIME);
    // About one death in five leaves blood, which keeps its template's own rotation while the
    // burst above spawns unrotated.
    if (Random::value() <= BLOOD_CHANCE) {
        const GameObject* blood = _bloodPoolEffect.Get();
        if (GameObject* spawned =
                PoolManager::Spawn(blood, position + Vector3(0.0f, BLOOD_HEIGHT, 0.0f),
                                   blood->transform()->rotation()))
            PoolManager::Despawn(spawned, BLOOD_LIFETIME);
    }
    // The end of this punch is what reports the death. Jump and Fall kill the tweens on this same
    // transform, which is why both turn a dead stickman away first.
    const Tween punch = DOPunchScale(transform(), Vector3(DIE_PUNCH), DIE_PUNCH_TIME, 0, 0.0f);
    punch.OnComplete(Callback<>(this, &SingleStickmanController::OnDiePunchEnded));
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance()) {
        sound->PlayUnitDieSound();
        sound->Vibrate(HapticPreset::LightImpact);
    }
}

void SingleStickmanController::OnDiePunchEnded() {
    ReportAndDeactivate();
}

void SingleStickmanController::ReportAndDeactivate() {
    // The brain is told before the reset, while the object is still active and marked dead.
    if (AbstractStickmansBrain* brain = _stickmanBrain.Get())
        brain->RemoveSingleStickman(gameObject());
    ResetForPool();
    // A stickman that came from no pool is only switched off.
    if (PoolManager::PoolOf(gameObject()) != nullptr)
        PoolManager::Despawn(gameObject());
    else
        gameObject()->SetActive(false);
}

void SingleStickmanController::OnDespawned() {
    ResetForPool();
}

void SingleStickmanController::ResetForPool() {
    // Whatever was still moving it (a jump, a fall, a punch) belonged to this life.
    DOTween::Kill(transform());
    _isImpactEnable = false;
    _isLethal = true;
    _isDead = false;
    _isJumping = false;
    transform()->SetLocalRotation(Math::Identity());
    // The boss's knock-over turns the model's transform, not the root's, so killing the root's
    // tweens does not stop it.
    DOTween::Kill(_meshAnimator->transform());
    _meshAnimator->transform()->SetLocalRotation(_modelRestRotation);
    _stickmanCollider->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Stage objects and the end of the level.

void SingleStickmanController::Jump() {
    if (_isDead) return;
    // While this is set CheckIfGrounded answers true, so Fall leaves a stickman in mid-jump alone.
    _isJumping = true;
    Transform* t = transform();
    DOTween::Kill(t);
    // The jump ends at the local position it started from, so the stickman lands in its old place
    // in the crowd even though the crowd has moved on.
    DOLocalJump(t, t->localPosition(), JUMP_POWER, 1, JUMP_TIME)
        .OnComplete(Callback<>(this, &SingleStickmanController::OnJumpEnded));
}

void SingleStickmanController::OnJumpEnded() {
    _isJumping = false;
}

void SingleStickmanController::Fall() {
    if (CheckIfGrounded()) return;
    Transform* t = transform();
    // Detached with its world position kept, so that it drops where it stands instead of being
    // carried along by the crowd.
    t->SetParent(nullptr, true);
    DOTween::Kill(t);
    DOMove(t, t->position() - Vector3(0.0f, FALL_DEPTH, 0.0f), FALL_TIME)
        .OnComplete(Callback<>(this, &SingleStickmanController::OnFallEnded));
}

void SingleStickmanController::OnFallEnded() {
    // A falling stickman still counts as alive, so another cause may have killed it on the way
    // down; that death then does the reporting.
    if (_isDead) return;
    _isDead = true;
    ReportAndDeactivate();
}

// A dead or jumping stickman counts as grounded, which makes Fall ignore it.
bool SingleStickmanController::CheckIfGrounded() const {
    if (_isDead || _isJumping) return true;
    // The ray starts one unit above the origin and is 5 long: from a height of 0 it runs from 1
    // down to -4, and only the ground layer can stop it.
    return Physics::Raycast(transform()->position() + Vector3(0.0f, 1.0f, 0.0f),
                            Vector3(0.0f, -1.0f, 0.0f), GROUND_RAY_LENGTH,
                            1 << GameConstants::GROUND_LAYER);
}

void SingleStickmanController::AttackByBoss() {
    if (_isDead) return;
    // Set before the throw, so touches and arrows during the flight are ignored; the brain hears
    // of the death only when the die sequence ends.
    _isDead = true;
    _stickmanCollider->SetEnabled(false);
    // About nine in ten die on the spot; the rest are thrown.
    if (Random::value() >= BOSS_THROW_CHANCE) {
        PlayDieSequence();
        return;
    }
    // Thrown back through the air, turning over, and dying where it lands.
    _rigidBody->SetIsKinematic(true);
    _meshAnimator->SetAnimation(AnimationList::BossHit, 0);
    Transform* t = transform();
    const Vector3 position = t->position();
    const Vector3 target = position - t->forward() * BOSS_THROW_BACK +
                           MathUtils::GetRandomCirclePos(BOSS_THROW_SPREAD);
    const float jumpPower = Random::Range(3.0f, 5.0f);
    // Higher and longer throws take more time: power 4 over 5.5 units gives (4 + 5.5) / 10 = 0.95
    // s, and the model is tipped over after 0.8 of that, 0.76 s, before it lands.
    const float duration = (jumpPower + glm::distance(position, target)) / 10.0f;
    // Landing calls PlayDieSequence directly, since SetStickmanDie would return at once with
    // _isDead already set.
    DOJump(t, target, jumpPower, 1, duration)
        .OnComplete(Callback<>(this, &SingleStickmanController::PlayDieSequence));
    DOLocalRotate(_meshAnimator->transform(), Vector3(-85.0f, 0.0f, 0.0f), 0.8f * duration);
}

// The kinematic body is no longer moved by forces or contacts and stays so until the next
// SetUpStickman.
void SingleStickmanController::MoveToStair() {
    SetStickmanRun(false);
    _rigidBody->SetIsKinematic(true);
}

// Only the animation changes; a body made kinematic by MoveToStair remains kinematic.
void SingleStickmanController::StopAtChest() {
    SetStickmanIdle(false);
}

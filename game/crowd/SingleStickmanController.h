#pragma once
// One visible member of a crowd: a physics body, a collider, a renderer and a mesh animator.
//
// A stickman dies once, by whichever cause comes first (an enemy's touch, an arrow, an obstacle,
// a fall, the boss); every later cause is ignored. It then reports to its brain and goes back to
// its pool, lethal again and with contact damage off.
#include <cstdint>

#include "game/crowd/AbstractStickmansBrain.h"
#include "platform/core/Component.h"
#include "platform/gameplay/IPoolable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

class StickmanMeshAnimator;

class SingleStickmanController : public Component, public IPoolable {
public:
    enum class StickmanState : int32_t { idle = 0, running = 1, attacking = 2, die = 3 };

    StickmanState _stickmanState = StickmanState::idle;
    Ref<AbstractStickmansBrain> _stickmanBrain;
    Ref<Rigidbody> _rigidBody;
    bool _isDead = false;
    bool _isJumping = false;
    bool _isImpactEnable = false;
    int _impactLayer = 0;
    bool _isLethal = true;
    Ref<MeshRenderer> _meshRenderer;
    Ref<GameObject> _dieEffect;        // template
    Ref<GameObject> _bloodPoolEffect;  // template
    Ref<Collider> _stickmanCollider;
    Ref<StickmanMeshAnimator> _meshAnimator;

    void Awake() override;
    void SetUpStickman(AbstractStickmansBrain* brain);
    void ChangeSingleStickmanColor(const MaterialPropertyBlock& block);
    void AddForceToTarget(const Vector3& force);
    void SetStickmanRun(bool isRange);
    void SetStickmanAttack();
    void SetStickmanIdle(bool isRange);
    void SetStickmanDie(bool isGrounded);
    void SetAllowForImpactEnable(int layer);
    void RemoveStickmanDamage();
    void Jump();
    void Fall();
    void AttackByBoss();
    void MoveToStair();
    void StopAtChest();
    bool CheckIfGrounded() const;
    bool GetDieStatus() const { return _isDead; }
    MeshRenderer* GetMeshRenderer() const { return _meshRenderer.Get(); }

    void OnCollisionEnter(const Collision& collision) override;
    // Back to the pool: contact damage off, lethal again, not dead, pose reset, collider on.
    void OnDespawned() override;

private:
    void PlayDieSequence();
    void OnDiePunchEnded();
    void OnJumpEnded();
    void OnFallEnded();
    // Tells the brain and goes back to the pool.
    void ReportAndDeactivate();
    void ResetForPool();

    // The model's own local rotation (taken when it wakes), restored after the boss has knocked
    // it over.
    Quaternion _modelRestRotation = Math::Identity();
};

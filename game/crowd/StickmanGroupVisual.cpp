/*
 * Keeps a crowd's stickmen on show: spawns them from a template, passes them the brain's state as
 * an action, pulls them together and drives their attacks. _stickmans and _controllers are
 * parallel deques, so index i means the same stickman in both and each insert or erase must touch
 * both. UpdateGroupNumber fills the crowd at once in formation or, for a physics crowd, through a
 * coroutine that works off _pendingSpawns over several frames. SetGroupAttack just stores the
 * target and settings; FixedUpdate acts on them once the brain reports Attack, and holds back
 * while isSpawnningStickmans is set.
 */
#include "game/crowd/StickmanGroupVisual.h"

#include <algorithm>
#include <cmath>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/SingleStickmanController.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/DOTween.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

void StickmanGroupVisual::Awake() {
    CheckSceneRefs(*this, "StickmanGroupVisual",
                   {SCENE_REF(_stickmanTemplate), SCENE_REF(_arrowTemplate)});
}

void StickmanGroupVisual::SetUpGroup(AbstractStickmansBrain* brain) {
    AbstractStickmanGroupVisual::SetUpGroup(brain);
}

// The idle and run actions depend on _isRange, so stickmen already standing are given their action
// again.
void StickmanGroupVisual::SetGroupStickmanType(bool isRange) {
    AbstractStickmanGroupVisual::SetGroupStickmanType(isRange);
    ApplyActionToAll();
}

void StickmanGroupVisual::OnDisable() {
    // Routines stop with the object; what they had still to do is dropped with them.
    isSpawnningStickmans = false;
    // A count left above zero would make the next UpdateGroupNumber believe a spawn is still
    // running, and it would add to the count without starting a routine.
    _pendingSpawns = 0;
}

// ---------------------------------------------------------------------------------------------
// Spawning.

void StickmanGroupVisual::UpdateGroupNumber(int stickmanNumber, bool) {
    if (_stickmanTemplate->activeInHierarchy()) _stickmanTemplate->SetActive(false);
    // Stickmen still queued count as present, so repeated calls don't order them twice: 30 wanted
    // with 10 visible and 5 pending leaves 15. A lower number removes nobody here; that goes
    // through RemoveSingleStickman or ClearGroup.
    const int missing = stickmanNumber - GetVisibleStickmanCount() - _pendingSpawns;
    if (missing <= 0) return;
    if (!_isUsingPhysics) {
        SpawnFormation(missing);
        return;
    }
    // A running spawn takes the newcomers too.
    const bool spawning = _pendingSpawns > 0;
    _pendingSpawns += missing;
    if (spawning) return;
    // Left alone, the settling routine would clear isSpawnningStickmans while the new one is still
    // adding stickmen.
    if (_spawnRoutine) StopCoroutine(_spawnRoutine);  // one still settling
    _spawnRoutine = StartCoroutine(Co_SpawnPhysicsStickmans());
    // With no routine to work it off, the pending count is taken back so that a later call can try
    // again.
    if (!_spawnRoutine) {
        _pendingSpawns = 0;
        isSpawnningStickmans = false;
    }
}

// Hands back a stickman that is set up and acting but in neither deque; the caller must add it to
// both. Null means that the pool gave nothing or the template lacks its controller, and both
// callers then stop spawning.
SingleStickmanController* StickmanGroupVisual::SpawnStickman() {
    GameObject* go = PoolManager::Spawn(_stickmanTemplate.Get(), transform());
    if (go == nullptr) return nullptr;
    auto* stickman = go->GetComponent<SingleStickmanController>();
    if (stickman == nullptr) {
        Debug::LogError("The stickman template of '" + gameObject()->name() +
                        "' has no SingleStickmanController");
        PoolManager::Despawn(go);
        return nullptr;
    }
    stickman->SetUpStickman(_groupBrain.Get());
    SetStickmanAction(*stickman);
    return stickman;
}

void StickmanGroupVisual::SpawnFormation(int count) {
    for (int i = 0; i < count; ++i) {
        SingleStickmanController* stickman = SpawnStickman();
        if (stickman == nullptr) break;
        stickman->transform()->SetLocalPosition(Vector3(0.0f));
        // The newest stickman takes the centre from the third on; older ones shift outwards.
        if (_stickmans.size() > 1) {
            // Four spawns A to D into an empty group give A, then A B, then C A B, then D C A B.
            // Formation slots are handed out by this order, so the whole crowd is placed again
            // after the loop.
            _stickmans.emplace_front(stickman->gameObject());
            _controllers.emplace_front(stickman);
        } else {
            _stickmans.emplace_back(stickman->gameObject());
            _controllers.emplace_back(stickman);
        }
    }
    const std::vector<Vector3> positions = MathUtils::GetStickmanFormationPos(_stickmans, 1.0f);
    for (size_t i = 0; i < _stickmans.size(); ++i) {
        if (GameObject* go = _stickmans[i].Get()) go->transform()->SetLocalPosition(positions[i]);
    }
}

float StickmanGroupVisual::SpawnScatterRadius(int crowdSize) const {
    // The ground a packed crowd of this size covers, from the stickman's own width (tightest
    // packing of its circles); never less than the unit circle small crowds spawn in.
    float radius = 0.0f;
    if (const auto* capsule = _stickmanTemplate->GetComponent<CapsuleCollider>())
        radius = capsule->radius();
    // A circle of radius r takes 2√3·r² of ground in hexagonal packing. With r = 0.25 that is
    // about 0.217 each, or some 43 for 200 stickmen. Without a capsule the area is 0 and
    // MIN_SPAWN_SCATTER is the floor.
    const float areaPerStickman = 2.0f * std::sqrt(3.0f) * radius * radius;
    return std::max(MIN_SPAWN_SCATTER,
                    MathUtils::GetRadiusOfCircle(static_cast<float>(crowdSize) * areaPerStickman));
}

Coroutine StickmanGroupVisual::Co_SpawnPhysicsStickmans() {
    isSpawnningStickmans = true;
    // Decided once, before the first spawn: a group that starts empty appears at full size, while
    // newcomers to an existing crowd grow from nothing.
    const bool grow = !_stickmans.empty();
    // Hundreds of newcomers dropped inside the unit circle would lie many deep on each other and
    // burst apart, throwing the outer ones off the road while the crowd is not pulled together;
    // a burst is scattered over the ground the whole crowd will cover instead.
    const float scatter = SpawnScatterRadius(GetVisibleStickmanCount() + _pendingSpawns);
    int spawnedThisFrame = 0;
    // The count is read again on each pass, so stickmen added by UpdateGroupNumber during a
    // frame's wait are spawned by this same loop, and a ClearGroup in that time ends it.
    while (_pendingSpawns > 0) {
        --_pendingSpawns;
        SingleStickmanController* stickman = SpawnStickman();
        if (stickman == nullptr) {
            _pendingSpawns = 0;
            break;
        }
        Transform* t = stickman->transform();
        // The first two stickmen of a group start at the centre; the scatter applies from the
        // third on.
        t->SetLocalPosition(_stickmans.size() >= 2 ? MathUtils::GetRandomCirclePos(scatter)
                                                   : Vector3(0.0f));
        if (grow) {
            t->SetLocalScale(Vector3(0.0f));
            DOScale(t, 1.0f, GROWTH_TIME);
        }
        _stickmans.emplace_front(stickman->gameObject());
        _controllers.emplace_front(stickman);
        if (++spawnedThisFrame == SPAWNS_PER_FRAME) {
            spawnedThisFrame = 0;
            co_await NextFrame();
        }
    }
    if (_stickmans.size() == 1) {
        if (GameObject* only = _stickmans.front().Get())
            only->transform()->SetLocalPosition(Vector3(0.0f));
    }
    // The flag stays up through this wait, so FixedUpdate neither pulls nor attacks until the
    // fresh bodies have had time to come apart.
    co_await WaitForSeconds(SPAWN_SETTLE_TIME);
    isSpawnningStickmans = false;
}

void StickmanGroupVisual::ClearGroup() {
    // The list is taken over before anything is despawned, so whatever a despawn sets off finds
    // the group already empty and can't disturb this loop. The clear that follows puts the
    // moved-from deque into a known state.
    const std::deque<Ref<GameObject>> stickmans = std::move(_stickmans);
    _stickmans.clear();
    _controllers.clear();
    _pendingSpawns = 0;
    for (const Ref<GameObject>& stickman : stickmans) {
        if (GameObject* go = stickman.Get()) PoolManager::Despawn(go);
    }
}

void StickmanGroupVisual::RemoveSingleStickman(GameObject* stickman) {
    const auto it =
        std::find_if(_stickmans.begin(), _stickmans.end(),
                     [stickman](const Ref<GameObject>& s) { return s.Get() == stickman; });
    if (it == _stickmans.end()) return;
    // The controller goes first because its index is worked out from the iterator, which the erase
    // below invalidates.
    _controllers.erase(_controllers.begin() + (it - _stickmans.begin()));
    _stickmans.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Animations.

void StickmanGroupVisual::SetStickmanAction(SingleStickmanController& stickman) const {
    const AbstractStickmansBrain* brain = _groupBrain.Get();
    if (brain == nullptr) return;
    switch (brain->GetBrainState()) {
        case AbstractStickmansBrain::BrainState::Idle:
            stickman.SetStickmanIdle(_isRange);
            break;
        case AbstractStickmansBrain::BrainState::Run:
            stickman.SetStickmanRun(_isRange);
            break;
        case AbstractStickmansBrain::BrainState::Attack:
            stickman.SetStickmanAttack();
            break;
        // The dead state gives no new action; the stickmen keep the one they have.
        case AbstractStickmansBrain::BrainState::Died:
            break;
    }
}

void StickmanGroupVisual::ApplyActionToAll() {
    for (const Ref<SingleStickmanController>& s : _controllers) {
        if (SingleStickmanController* stickman = s.Get()) SetStickmanAction(*stickman);
    }
}

void StickmanGroupVisual::SetGroupIdle() {
    for (const Ref<SingleStickmanController>& s : _controllers) {
        if (SingleStickmanController* stickman = s.Get()) stickman->SetStickmanIdle(_isRange);
    }
}

void StickmanGroupVisual::SetGroupMoving() {
    for (const Ref<SingleStickmanController>& s : _controllers) {
        if (SingleStickmanController* stickman = s.Get()) stickman->SetStickmanRun(_isRange);
    }
}

// ---------------------------------------------------------------------------------------------
// Fighting.

void StickmanGroupVisual::SetGroupAttack(AbstractStickmansBrain* target, int attackLayer,
                                         bool isRange, int arrowsNumber, float shootTime) {
    _attackTarget = target;
    _isRange = isRange;
    // Zero stands for one arrow per stickman visible now. The number is fixed here, so later
    // losses don't shrink the volleys.
    _numberOfArrows = arrowsNumber == 0 ? GetVisibleStickmanCount() : arrowsNumber;
    _attackingLayer = attackLayer;
    _timePerAttack = std::clamp(shootTime, MIN_SHOOT_TIME, MAX_SHOOT_TIME);
    // A physics crowd's stickmen never hurt by themselves: they die and kill through the
    // formation crowd's contacts.
    if (_isUsingPhysics) return;
    for (const Ref<SingleStickmanController>& s : _controllers) {
        SingleStickmanController* stickman = s.Get();
        if (stickman == nullptr) continue;
        stickman->SetAllowForImpactEnable(attackLayer);
        // A kinematic body doesn't answer to forces, and AttackByContact moves the stickmen by
        // force.
        if (Rigidbody* body = stickman->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
        if (isRange) stickman->RemoveStickmanDamage();
    }
}

void StickmanGroupVisual::SetGroupDie() {
    Debug::LogError("StickmanGroupVisual.SetGroupDie is not implemented");
}

// Averages the positions of the stickmen still alive: x values of 1, 2 and 6 give 3. With fewer
// than two it falls back to the group's own position, which also avoids dividing by zero.
Vector3 StickmanGroupVisual::GetAttackTarget() const {
    Vector3 sum(0.0f);
    int count = 0;
    for (const Ref<GameObject>& s : _stickmans) {
        if (const GameObject* go = s.Get()) {
            sum += go->transform()->position();
            ++count;
        }
    }
    if (count < 2) return transform()->position();
    return sum / static_cast<float>(count);
}

bool StickmanGroupVisual::BrainIsRanged() const {
    const AbstractStickmansBrain* brain = _groupBrain.Get();
    return brain != nullptr && brain->GetIfIsRangeGroup();
}

void StickmanGroupVisual::FixedUpdate() {
    if (isSpawnningStickmans || _isStopControlling || _stickmans.empty()) return;
    const AbstractStickmansBrain* brain = _groupBrain.Get();
    if (brain == nullptr) return;
    if (brain->GetBrainState() != AbstractStickmansBrain::BrainState::Attack) {
        if (_isUsingPhysics) PullToCenter();
        return;
    }
    if (_isRange) {
        _attackTimeCD += Time::fixedDeltaTime();
        // Sums of step times carry float rounding; a volley is due once less than this is left.
        if (_attackTimeCD + static_cast<float>(kWaitTolerance) >= _timePerAttack) {
            // Each volley is a routine of its own, so a long one may still be shooting when the
            // next begins.
            StartCoroutine(Co_ShootArrows());
            if (SoundVibrationManager* sound = SoundVibrationManager::Instance())
                sound->PlayArrowFlySound();
            _attackTimeCD = 0.0f;
        }
        return;
    }
    AttackByContact();
}

// Pulls at most PULL_SLICE stickmen per physics step and remembers where it stopped. If the slice
// were 20, a crowd of 50 would be handled as 20, 20 and 10. The crowd must not be empty, or the
// clamp's upper bound would fall below its lower one; FixedUpdate checks this first.
void StickmanGroupVisual::PullToCenter() {
    const int count = GetVisibleStickmanCount();
    // The crowd may have shrunk since the last step, leaving the saved index past the end.
    _controllingStickmanIndex = std::clamp(_controllingStickmanIndex, 0, count - 1);
    const Vector3 centre = transform()->position();
    for (int handled = 0; handled < PULL_SLICE; ++handled) {
        const size_t index = static_cast<size_t>(_controllingStickmanIndex);
        // The force grows with the distance from the centre, like a spring, so strays are drawn in
        // hardest.
        if (SingleStickmanController* stickman = _controllers[index].Get())
            stickman->AddForceToTarget(_forceToCenter *
                                       (centre - stickman->transform()->position()));
        if (++_controllingStickmanIndex >= count) {
            _controllingStickmanIndex = 0;
            // Stopping at the wrap keeps a small crowd from being pulled twice in one step.
            break;
        }
    }
}

void StickmanGroupVisual::AttackByContact() {
    const AbstractStickmansBrain* target = _attackTarget.Get();
    if (target == nullptr) return;
    const Vector3 aim = target->GetGroupPosForAttack();
    for (const Ref<SingleStickmanController>& s : _controllers) {
        SingleStickmanController* stickman = s.Get();
        if (stickman == nullptr) continue;
        const Vector3 toAim = aim - stickman->transform()->position();
        const float distance = glm::length(toAim);
        // Unit length makes the push equally strong at any distance: an offset of (3, 0, 4)
        // becomes (0.6, 0, 0.8). A stickman already on the aim point gets no push instead of a
        // division by zero.
        const Vector3 direction = distance > 0.00001f ? toAim / distance : Vector3(0.0f);
        stickman->AddForceToTarget(direction * _attackingForce);
    }
}

Coroutine StickmanGroupVisual::Co_ShootArrows() {
    for (int i = 0; i < _numberOfArrows;) {
        ShootArrow();
        ++i;
        // The brain is asked after each arrow and again after each pause, so a volley breaks off
        // once the group has lost its brain or is no longer ranged.
        if (!BrainIsRanged()) co_return;
        if (i % ARROWS_PER_BURST == 0) {
            co_await WaitForSeconds(ARROW_BURST_PAUSE);
            if (!BrainIsRanged()) co_return;
        }
    }
}

void StickmanGroupVisual::ShootArrow() {
    const AbstractStickmansBrain* brain = _groupBrain.Get();
    const float spread = 0.4f * MathUtils::GetRadiusOfCircle(static_cast<float>(
                                    brain != nullptr ? brain->GetNumberOfStickman() : 0));
    const Vector3 origin = transform()->position();
    const Vector3 position =
        origin + MathUtils::GetRandomCirclePos(spread) + Vector3(0.0f, 1.0f, 0.0f);
    const AbstractStickmansBrain* target = _attackTarget.Get();
    Quaternion rotation = transform()->rotation();
    if (target != nullptr) {
        // Measured from the group's centre and not from the arrow's scattered start, so arrows
        // shot at the same moment set out parallel. When the two positions coincide there is no
        // direction to take, and the group's own rotation stays.
        const Vector3 toTarget = target->transform()->position() - origin;
        if (glm::length(toTarget) > 0.00001f) rotation = Math::LookRotation(toTarget);
    }
    ArrowController::Launch(_arrowTemplate.Get(), position, rotation,
                            target != nullptr ? target->GetGroupPositionObject() : nullptr,
                            _attackingLayer, *gameObject());
}

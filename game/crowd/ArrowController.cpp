/*
 * Flies pooled arrows: Launch takes one from the pool and hands it to SetUpArrow, Update moves it
 * each frame, and the trigger callbacks can end its flight early. Arrows are reused, so SetUpArrow
 * has to clear the state of the flight before, above all _arrowReachTarget, which Update sets but
 * does not reset. That flag splits a flight at a target into homing and a straight run along the
 * last heading.
 */
#include "game/crowd/ArrowController.h"

#include <algorithm>

#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Collider.h"
#include "utils/MathUtils.h"

void ArrowController::SetUpArrow(GameObject* target, int layer) {
    _shootTarget = target;
    _hitLayer = layer;
    _offset = MathUtils::GetRandomCirclePos(AIM_SPREAD);
    _arrowReachTarget = false;
    // Booked at launch, so that an arrow that touches nothing still goes back.
    PoolManager::Despawn(gameObject(), LIFETIME);
}

bool ArrowController::Launch(GameObject* arrowTemplate, const Vector3& position,
                             const Quaternion& rotation, GameObject* target, int layer,
                             const GameObject& shooter) {
    GameObject* arrow = PoolManager::Spawn(arrowTemplate, position, rotation);
    if (arrow == nullptr) return false;
    auto* controller = arrow->GetComponent<ArrowController>();
    if (controller == nullptr) {
        Debug::LogError("The arrow template of '" + shooter.name() + "' has no ArrowController");
        // SetUpArrow, which books the timed return, has not run for this arrow, so it is handed
        // back here.
        PoolManager::Despawn(arrow);
        return false;
    }
    controller->SetUpArrow(target, layer);
    return true;
}

void ArrowController::Update() {
    Transform* t = transform();
    const float dt = Time::deltaTime();
    const GameObject* target = _shootTarget.Get();
    if (target == nullptr) {
        t->SetPosition(t->position() + t->forward() * (_sameDirectionShootSpeed * dt));
        return;
    }
    const Vector3 aim = target->transform()->position() + _offset + Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 toAim = aim - t->position();
    const float distance = glm::length(toAim);
    // The flag stays set: the arrow does not turn again, even if the target moves away.
    if (distance < REACH_DISTANCE) _arrowReachTarget = true;
    if (_arrowReachTarget) {
        t->SetPosition(t->position() + t->forward() * (_shootSpeed * dt));
        return;
    }
    // The distance is at least REACH_DISTANCE here, so this never divides by zero. As an example
    // of the step below, a frame of 0.1 s at speed 65 allows 6.5 units, but with the aim point 4
    // units away the arrow moves only 4.
    const Vector3 direction = toAim / distance;
    // A frame's step never carries the arrow past its aim point: at low frame rates it would
    // otherwise swing back and forth around it without ever coming close enough.
    t->SetPosition(t->position() + direction * std::min(_shootSpeed * dt, distance));
    t->SetRotation(Math::LookRotation(direction));
}

void ArrowController::OnTriggerEnter(Collider* other) {
    GameObject* go = other != nullptr ? other->gameObject() : nullptr;
    if (go == nullptr || go->layer() != _hitLayer) return;
    auto* stickman = go->GetComponent<SingleStickmanController>();
    if (stickman == nullptr) return;
    stickman->SetStickmanDie(true);
    PoolManager::Despawn(gameObject());
}

void ArrowController::OnTriggerExit(Collider* other) {
    GameObject* go = other != nullptr ? other->gameObject() : nullptr;
    if (go == nullptr || go->layer() != GameConstants::Range_PAD_LAYER) return;
    PoolManager::Despawn(gameObject());
}

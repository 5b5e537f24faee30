/*
 * Both kinds of physics contact go through one check, which kills objects that are on the player
 * layer and carry a SingleStickmanController.
 */
#include "game/stage_objects/ObstacleColliderController.h"

#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

void ObstacleColliderController::OnCollisionEnter(const Collision& collision) {
    Kill(collision.gameObject());
}

void ObstacleColliderController::OnTriggerEnter(Collider* other) {
    Kill(other != nullptr ? other->gameObject() : nullptr);
}

void ObstacleColliderController::Kill(GameObject* other) {
    // The layer is compared first, which drops other objects before the component lookup.
    if (other == nullptr || other->layer() != GameConstants::PLAYER_LAYER) return;
    if (auto* stickman = other->GetComponent<SingleStickmanController>())
        stickman->SetStickmanDie(true);
}

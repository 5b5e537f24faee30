/*
 * Returns the session's crowd to normal on each entry of a collider tagged as the player; without
 * a session or a crowd it does nothing.
 */
#include "game/stage_objects/RangerPadFinishDetector.h"

#include "game/crowd/CharacterController.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "platform/physics/Collider.h"

void RangerPadFinishDetector::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !other->CompareTag(GameConstants::PLAYER_TAG)) return;
    PlaySceneController* session = PlaySceneController::Instance();
    if (CharacterController* crowd =
            session != nullptr ? session->GetCharacterController() : nullptr)
        crowd->SetStickmanToNormal();
}

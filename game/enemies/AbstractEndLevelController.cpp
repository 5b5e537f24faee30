/*
 * Turns the player's first contact with the trigger into one call to the session, and keeps the
 * stage data and the started and ended flags for subclasses and callers to read.
 */
#include "game/enemies/AbstractEndLevelController.h"

#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void AbstractEndLevelController::SetUpData(const StageData& stageData) {
    _stageData = stageData;
}

void AbstractEndLevelController::StartEndLevel() {
    if (_isEndLevelStarted) return;
    // Set before the session is told, so a contact that arrives during that call returns at once.
    _isEndLevelStarted = true;
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->PlayerReachEndLevel();
}

void AbstractEndLevelController::FinishEndLevel() {
    _isEndLevelEnded = true;
}

void AbstractEndLevelController::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->gameObject()->CompareTag(GameConstants::PLAYER_TAG))
        StartEndLevel();
}

// Placeholder bodies: the stickman is being built.
#include "game/crowd/SingleStickmanController.h"

void SingleStickmanController::SetUpStickman(AbstractStickmansBrain* brain) { _stickmanBrain = brain; }
void SingleStickmanController::ChangeSingleStickmanColor(const MaterialPropertyBlock&) {}
void SingleStickmanController::AddForceToTarget(const Vector3&) {}
void SingleStickmanController::SetStickmanRun(bool) {}
void SingleStickmanController::SetStickmanAttack() {}
void SingleStickmanController::SetStickmanIdle(bool) {}
void SingleStickmanController::SetStickmanDie(bool) {}
void SingleStickmanController::SetAllowForImpactEnable(int) {}
void SingleStickmanController::RemoveStickmanDamage() {}
void SingleStickmanController::Jump() {}
void SingleStickmanController::Fall() {}
void SingleStickmanController::AttackByBoss() {}
void SingleStickmanController::MoveToStair() {}
void SingleStickmanController::StopAtChest() {}
bool SingleStickmanController::CheckIfGrounded() const { return true; }

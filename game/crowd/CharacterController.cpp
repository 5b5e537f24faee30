// Placeholder bodies: the player's crowd is being built. Until then it keeps only its count.
#include "game/crowd/CharacterController.h"

#include "game/crowd/CharacterEffectController.h"
#include "platform/GameObject.h"

void CharacterController::Start() {}
void CharacterController::Update() {}
void CharacterController::OnDestroy() {}
void CharacterController::SetUp(int initialStickman) { AbstractStickmansBrain::SetUp(initialStickman); }
void CharacterController::UpdateStickmanNumber(int addingNumber, bool isChangingVisual) {
    AbstractStickmansBrain::UpdateStickmanNumber(addingNumber, isChangingVisual);
}
void CharacterController::RemoveSingleStickman(GameObject* stickman) {
    AbstractStickmansBrain::RemoveSingleStickman(stickman);
}
void CharacterController::StartGroupMoving() { AbstractStickmansBrain::StartGroupMoving(); }
void CharacterController::Attack(AbstractStickmansBrain* targetGroup) {
    AbstractStickmansBrain::Attack(targetGroup);
}
void CharacterController::Die() { AbstractStickmansBrain::Die(); }
void CharacterController::Celebrrate() {}
void CharacterController::SetCharacterBusy() {}
void CharacterController::SlowDownGroupWhenHitBox() {}
void CharacterController::ReleaseGroupAfterBreakBox() {}
void CharacterController::SetStickmanToRange() {}
void CharacterController::SetStickmanToNormal() {}
void CharacterController::StopGroupMoving() {}
GameObject* CharacterController::GetStickmanGroup() const { return GetGroupPositionObject(); }
float CharacterController::GetColliderSize() const {
    const SphereCollider* collider = _collider.Get();
    return collider != nullptr ? collider->radius() : 1.0f;
}
CharacterEffectController* CharacterController::GetCharacterEffectController() const {
    return _characterEffectController.Get();
}

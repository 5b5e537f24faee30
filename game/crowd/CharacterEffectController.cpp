// Placeholder bodies: the crowd's effects are being built.
#include "game/crowd/CharacterEffectController.h"

void CharacterEffectController::SetUp() {}
void CharacterEffectController::ChangeStickmanColor(std::shared_ptr<Material>) {}
void CharacterEffectController::DoFlashingEffect(int) {}
void CharacterEffectController::PlayAddStickmanEffect(int, Vector3) {}
void CharacterEffectController::OnDestroy() {}

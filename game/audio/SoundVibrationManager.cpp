// Placeholder bodies: the manager is being built; until then every request is silent.
#include "game/audio/SoundVibrationManager.h"

void SoundVibrationManager::Awake() {
    if (instance_.Get() == nullptr) instance_ = this;
}
void SoundVibrationManager::Update() {}
void SoundVibrationManager::OnDestroy() {}
void SoundVibrationManager::PlayRunLoopSound(bool) {}
void SoundVibrationManager::PlayFightBossLoopSound(bool) {}
void SoundVibrationManager::PlayGateGrowSound() {}
void SoundVibrationManager::PlayUnitDieSound() {}
void SoundVibrationManager::PlayJumpSound() {}
void SoundVibrationManager::PlayBossHitSound() {}
void SoundVibrationManager::PlayBossWinSound() {}
void SoundVibrationManager::PlayObstacleButtonSound() {}
void SoundVibrationManager::PlayRunStairSound(float) {}
void SoundVibrationManager::PlayChangeToArrowSound() {}
void SoundVibrationManager::PlayArrowFlySound() {}
void SoundVibrationManager::PlayHitWoodSound() {}
void SoundVibrationManager::PlayWinSound() {}
void SoundVibrationManager::PlayLoseSound() {}
void SoundVibrationManager::PlayButtonUISound() {}
void SoundVibrationManager::PlayPrizeOpenPanelSound() {}
void SoundVibrationManager::PlayFireworkSound() {}
void SoundVibrationManager::PlayCoinrewardSound() {}
void SoundVibrationManager::PlayCoinFlySound() {}
void SoundVibrationManager::PlayStickmanOnStairSound() {}
void SoundVibrationManager::PlayTreasureWinSound() {}
void SoundVibrationManager::PlayOpenTreasure() {}
void SoundVibrationManager::Vibrate(HapticPreset) {}

#pragma once
// The one place that plays the game's sound effects and haptics.
//
// Callers name the event (a gate grew the crowd, a stickman died, a coin flew in); the manager
// picks the clip, pitch and volume, throttles what comes in bursts and honours the saved sound and
// vibration settings. One manager lives for the whole process on an object that survives scene
// loads; a second one destroys itself.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "utils/BootInstance.h"

class SoundVibrationManager : public Component {
public:
    // The live manager, or null.
    static SoundVibrationManager* Instance() { return BootInstance<SoundVibrationManager>::Get(); }

    // Clips, set on the manager's object.
    std::shared_ptr<AudioClip> _fightBoss, _run, _gateGrow, _unitDie, _arrowFlySound,
        _changeToArrowSound, _jump, _bossHit, _obstacleButtonActivate, _hitWood, _coinReward,
        _coinFly, _onStair, _treasureWin, _openTreasure, _win, _lose, _bossWinSound, _firework,
        _collectHuman, _buttonClicked, _prizeOpenedPanel;

    // Sources, set on the object: the template of the one-shot pool and the two loops.
    Ref<AudioSource> _singleSoundAudioSource;
    Ref<AudioSource> _runLoopAudioSource;
    Ref<AudioSource> _bossAttackLoopAudioSource;

    bool _isSoundOn = true;
    bool _isVibrationOn = true;
    bool _isMusicOn = true;
    int _maxAudioSource = 10;
    std::vector<Ref<AudioSource>> _audioPool;
    bool _isVibrationReady = false;
    bool _isCointSoundReady = true;
    bool _isUnitDieSoundReady = true;
    float currentDiePitch = 0.5f;
    float minUnitDiePitch = 0.5f;
    float maxUnitDiePitch = 1.5f;
    float increasePitchPerKil = 0.03f;
    float randomPitch = 0.1f;
    float resetTime = 0.7f;
    float currentPitchTime = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void PlayRunLoopSound(bool on);
    void PlayFightBossLoopSound(bool on);
    void PlayGateGrowSound();
    void PlayUnitDieSound();
    void PlayJumpSound();
    void PlayBossHitSound();
    void PlayBossWinSound();
    void PlayObstacleButtonSound();
    void PlayRunStairSound(float pitch);
    void PlayChangeToArrowSound();
    void PlayArrowFlySound();
    void PlayHitWoodSound();
    void PlayWinSound();
    void PlayLoseSound();
    void PlayButtonUISound();
    void PlayPrizeOpenPanelSound();
    void PlayFireworkSound();
    void PlayCoinrewardSound();
    void PlayCoinFlySound();
    void PlayStickmanOnStairSound();
    void PlayTreasureWinSound();
    void PlayOpenTreasure();
    void Vibrate(HapticPreset preset);

private:
    // Settings read: copies the saved switches; also the OnSettingChanged listener.
    void ReadSettings();
    void BuildAudioPool();
    // One-shot play on the pool's next source; silent with sound off or without a clip.
    void PlaySingleSound(const std::shared_ptr<AudioClip>& clip, float pitch, float volume);

    Coroutine Co_RunningSound();
    Coroutine Co_PlayUnitDieSound();
    Coroutine Co_PlayFireworkSound();
    Coroutine Co_Vibrate(HapticPreset preset);
    Coroutine PlayCoinFlySoundAsync();

    // The running-footsteps loop while it runs.
    CoroutineHandle _co_runningSound;
    bool _isListeningToSettings = false;
};

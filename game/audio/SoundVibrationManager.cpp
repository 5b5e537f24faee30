/*
 * Turns named game events into sounds and haptics. Awake claims the single instance, reads the
 * saved switches and clones the one-shot pool; after that most Play methods only choose a clip,
 * pitch and volume and end in PlaySingleSound, which takes the pool's sources in turn. The running
 * and boss loops bypass the pool. Bursts are held back by ready flags, which a coroutine lowers
 * when it accepts a call and raises again after a wait.
 */
#include "game/audio/SoundVibrationManager.h"

#include <algorithm>

#include "game/session/GameEventsManager.h"
#include "game/session/SaveManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

// Seconds between two footsteps of the running loop.
constexpr float kRunStepInterval = 0.28f;
// The unit-die sound plays at most once per this many seconds.
constexpr float kUnitDieInterval = 0.02f;
// The coin-fly sound plays at most once per this many real milliseconds.
constexpr int kCoinFlyIntervalMs = 300;
// Seconds from the call of PlayFireworkSound to its sound.
constexpr float kFireworkDelay = 0.1f;
// How long a haptic holds the next one off: the advanced patterns are shorter.
constexpr float kAdvancedHapticHold = 0.08f;
// Used where the device does not support advanced haptics.
constexpr float kBasicHapticHold = 0.1f;

}  // namespace

void SoundVibrationManager::Awake() {
    // A second manager leaves before it registers anything, so its _isListeningToSettings stays
    // false and its OnDestroy does not touch the settings event.
    if (SoundVibrationManager* live = Instance(); live != nullptr && live != this) {
        Destroy(gameObject());
        return;
    }
    BootInstance<SoundVibrationManager>::Set(this);
    // The record has to be loaded first, because ReadSettings copies its switches from
    // SaveManager::PlayerSettingData.
    SaveManager::LoadPlayerSetting();
    ReadSettings();
    BuildAudioPool();
    DontDestroyOnLoad(gameObject());
    GameEventsManager::Instance()->RegisterGlobalEvent(
        GlobalEvents::OnSettingChanged,
        GameEventsManager::GlobalCallback(this, &SoundVibrationManager::ReadSettings));
    _isListeningToSettings = true;
}

void SoundVibrationManager::OnDestroy() {
    // The registered callback is bound to this object, so it has to be removed before the object
    // is gone; otherwise the next settings change would call into a destroyed manager.
    if (_isListeningToSettings) {
        // An equal callback built afresh removes the registration made in Awake.
        GameEventsManager::Instance()->UnRegisterGlobalEvent(
            GlobalEvents::OnSettingChanged,
            GameEventsManager::GlobalCallback(this, &SoundVibrationManager::ReadSettings));
        _isListeningToSettings = false;
    }
    BootInstance<SoundVibrationManager>::Clear(this);
}

void SoundVibrationManager::ReadSettings() {
    const std::shared_ptr<PlayerSetting>& setting = SaveManager::PlayerSettingData;
    if (setting == nullptr) {
        Debug::LogError("SoundVibrationManager: there is no settings record; keeping the switches");
    } else {
        _isMusicOn = setting->IsMusicOn;
        _isVibrationOn = setting->IsVibrationOn;
        _isSoundOn = setting->IsSoundOn;
    }
    // The flag starts false, so Vibrate does nothing until the first read in Awake. It is raised
    // even without a record, in which case vibration follows the switch's current value.
    _isVibrationReady = true;
}

// Fills the pool with up to _maxAudioSource clones of the one-shot source. On either early return
// the pool stays empty, and PlaySingleSound then does nothing.
void SoundVibrationManager::BuildAudioPool() {
    _audioPool.clear();
    AudioSource* single = _singleSoundAudioSource.Get();
    if (single == nullptr) {
        Debug::LogError(
            "SoundVibrationManager: no one-shot audio source is set; one-shot sounds stay silent");
        return;
    }
    if (_maxAudioSource < 1) {
        Debug::LogWarning("SoundVibrationManager: _maxAudioSource is " +
                          std::to_string(_maxAudioSource) + "; one-shot sounds stay silent");
        return;
    }
    _audioPool.reserve(static_cast<size_t>(_maxAudioSource));
    for (int i = 0; i < _maxAudioSource; ++i) {
        // The clones are children of the manager, so they survive scene loads together with it.
        AudioSource* source = Instantiate(single, transform());
        if (source == nullptr) continue;
        // The template may be kept inactive so that it never plays itself.
        source->gameObject()->SetActive(true);
        _audioPool.emplace_back(source);
    }
}

// Takes the source at the front and then moves it to the back, without asking whether it is still
// playing. With 10 sources, the eleventh sound lands on the source that played the first, so
// _maxAudioSource limits how many one-shots can overlap.
void SoundVibrationManager::PlaySingleSound(const std::shared_ptr<AudioClip>& clip, float pitch,
                                            float volume) {
    if (!_isSoundOn || clip == nullptr) return;  // a missing clip was logged when it was loaded
    // A source destroyed from outside leaves the pool rather than silencing its turns.
    std::erase_if(_audioPool, [](const Ref<AudioSource>& s) { return s.Get() == nullptr; });
    if (_audioPool.empty()) return;
    AudioSource* source = _audioPool.front().Get();
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->SetVolume(volume);
    source->Play();
    // The pool is not empty here, so begin() + 1 is valid; with a single source it equals end()
    // and nothing moves.
    std::rotate(_audioPool.begin(), _audioPool.begin() + 1, _audioPool.end());
}

void SoundVibrationManager::Update() {
    // The quiet time counts only while the pitch is raised. Each unit-die sound sets it back to
    // zero, so with the default resetTime the series starts again at the lowest pitch after more
    // than 0.7 seconds without one.
    if (currentDiePitch > minUnitDiePitch) {
        currentPitchTime += Time::deltaTime();
        if (currentPitchTime > resetTime) currentDiePitch = minUnitDiePitch;
    }
}

// ---------------------------------------------------------------------------------------------
// The two loops play on their own sources and do not depend on the sound switch.

void SoundVibrationManager::PlayRunLoopSound(bool on) {
    if (!on) {
        // The footstep under way plays out.
        if (_co_runningSound) StopCoroutine(_co_runningSound);
        _co_runningSound = {};
        return;
    }
    // Repeated calls with `on` leave the steps' rhythm alone. Asking whether the routine runs, not
    // just whether a handle is held, lets the loop start again after it ended by itself because
    // its source was gone.
    if (_co_runningSound && Routines::IsRunning(_co_runningSound)) return;
    AudioSource* source = _runLoopAudioSource.Get();
    if (source == nullptr || _run == nullptr) return;
    source->SetClip(_run);
    _co_runningSound = StartCoroutine(Co_RunningSound());
}

Coroutine SoundVibrationManager::Co_RunningSound() {
    for (;;) {
        // Fetched again at every step, since the source may be destroyed during the wait.
        AudioSource* source = _runLoopAudioSource.Get();
        if (source == nullptr) co_return;
        source->SetPitch(Random::Range(0.8f, 1.2f));
        source->SetVolume(Random::Range(0.8f, 1.0f));
        source->Play();
        co_await WaitForSeconds(kRunStepInterval);
    }
}

void SoundVibrationManager::PlayFightBossLoopSound(bool on) {
    AudioSource* source = _bossAttackLoopAudioSource.Get();
    if (source == nullptr) return;
    // Switching off comes before the clip check, so it works even when the boss clip did not load.
    if (!on) {
        source->Stop();
        return;
    }
    if (_fightBoss == nullptr) return;
    source->SetClip(_fightBoss);
    source->SetVolume(0.8f);
    source->Play();
}

// ---------------------------------------------------------------------------------------------
// Throttled and delayed sounds.

void SoundVibrationManager::PlayUnitDieSound() {
    if (!_isUnitDieSoundReady) return;
    StartCoroutine(Co_PlayUnitDieSound());
}

Coroutine SoundVibrationManager::Co_PlayUnitDieSound() {
    // A massacre is a rising series, one sound per interval at most, that falls back after a
    // quiet spell (Update).
    _isUnitDieSoundReady = false;
    // The random part is added outside the clamp, so with the defaults the played pitch can range
    // from 0.4 to 1.6 although currentDiePitch stays within 0.5 to 1.5.
    const float pitch = currentDiePitch + Random::Range(-randomPitch, randomPitch);
    PlaySingleSound(_unitDie, pitch, Random::Range(0.7f, 0.8f));
    currentPitchTime = 0.0f;
    // Raised after playing, so a series begins at the lowest pitch. By default it climbs 0.5,
    // 0.53, 0.56 and so on, and reaches the limit of 1.5 after 34 sounds.
    currentDiePitch =
        std::clamp(currentDiePitch + increasePitchPerKil, minUnitDiePitch, maxUnitDiePitch);
    co_await WaitForSeconds(kUnitDieInterval);
    _isUnitDieSoundReady = true;
}

void SoundVibrationManager::PlayCoinFlySound() {
    // Calls during the wait are dropped, not postponed: coins landing every 100 ms are heard at
    // about every third one.
    if (!_isCointSoundReady) return;
    StartCoroutine(PlayCoinFlySoundAsync());
}

Coroutine SoundVibrationManager::PlayCoinFlySoundAsync() {
    // Coins fly in real time (the reward screen can run over a frozen game).
    _isCointSoundReady = false;
    PlaySingleSound(_coinFly, Random::Range(0.9f, 1.1f), 0.8f);
    co_await Delay(kCoinFlyIntervalMs);
    _isCointSoundReady = true;
}

void SoundVibrationManager::PlayFireworkSound() {
    StartCoroutine(Co_PlayFireworkSound());
}

// There is no ready flag, so every call gets its own delayed sound and several can overlap. The
// sound switch is checked in PlaySingleSound, that is, after the delay.
Coroutine SoundVibrationManager::Co_PlayFireworkSound() {
    co_await WaitForSeconds(kFireworkDelay);
    PlaySingleSound(_firework, 1.0f, 0.7f);
}

void SoundVibrationManager::Vibrate(HapticPreset preset) {
    if (!_isVibrationOn || !_isVibrationReady) return;
    StartCoroutine(Co_Vibrate(preset));
}

Coroutine SoundVibrationManager::Co_Vibrate(HapticPreset preset) {
    // One haptic at a time: calls while one is in progress are dropped, not queued.
    _isVibrationReady = false;
    co_await NextFrame();
    Haptics::Play(preset);
    // The wait for the next frame adds to the hold: at 60 frames a second, about 0.017 + 0.08
    // seconds pass with advanced haptics before this coroutine raises the flag.
    co_await WaitForSeconds(Haptics::SupportsHaptics() ? kAdvancedHapticHold : kBasicHapticHold);
    _isVibrationReady = true;
}

// ---------------------------------------------------------------------------------------------
// Plain one-shots.

void SoundVibrationManager::PlayGateGrowSound() {
    PlaySingleSound(_gateGrow, 1.0f, 1.0f);
}
void SoundVibrationManager::PlayJumpSound() {
    PlaySingleSound(_jump, 1.0f, 1.0f);
}
void SoundVibrationManager::PlayBossHitSound() {
    PlaySingleSound(_bossHit, Random::Range(0.8f, 1.2f), 0.7f);
}
void SoundVibrationManager::PlayBossWinSound() {
    PlaySingleSound(_bossWinSound, 1.0f, 0.7f);
}
void SoundVibrationManager::PlayObstacleButtonSound() {
    PlaySingleSound(_obstacleButtonActivate, 1.0f, 1.0f);
}
// Plays the _collectHuman clip; _onStair is played by PlayStickmanOnStairSound. The caller's pitch
// is passed on without a clamp.
void SoundVibrationManager::PlayRunStairSound(float pitch) {
    PlaySingleSound(_collectHuman, pitch, 1.0f);
}
void SoundVibrationManager::PlayChangeToArrowSound() {
    PlaySingleSound(_changeToArrowSound, 1.0f, 1.0f);
}
// Both pitch and volume vary, so the arrows of a volley do not all sound the same.
void SoundVibrationManager::PlayArrowFlySound() {
    const float pitch = Random::Range(0.9f, 1.1f);
    PlaySingleSound(_arrowFlySound, pitch, Random::Range(0.8f, 1.0f));
}
void SoundVibrationManager::PlayHitWoodSound() {
    PlaySingleSound(_hitWood, Random::Range(0.9f, 1.1f), 0.7f);
}
void SoundVibrationManager::PlayWinSound() {
    PlaySingleSound(_win, 1.0f, 0.8f);
}
void SoundVibrationManager::PlayLoseSound() {
    PlaySingleSound(_lose, 1.0f, 0.8f);
}
void SoundVibrationManager::PlayButtonUISound() {
    PlaySingleSound(_buttonClicked, Random::Range(0.9f, 1.1f), 0.7f);
}
void SoundVibrationManager::PlayPrizeOpenPanelSound() {
    PlaySingleSound(_prizeOpenedPanel, Random::Range(0.9f, 1.0f), 1.0f);
}
void SoundVibrationManager::PlayCoinrewardSound() {
    PlaySingleSound(_coinReward, 1.0f, 0.8f);
}
// At 0.3, this and PlayTreasureWinSound are the quietest one-shots; the others play at 0.7 or
// above.
void SoundVibrationManager::PlayStickmanOnStairSound() {
    PlaySingleSound(_onStair, 1.0f, 0.3f);
}
void SoundVibrationManager::PlayTreasureWinSound() {
    PlaySingleSound(_treasureWin, 1.0f, 0.3f);
}
void SoundVibrationManager::PlayOpenTreasure() {
    PlaySingleSound(_openTreasure, 1.0f, 1.0f);
}

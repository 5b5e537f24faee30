#pragma once
// A component that plays clips: one main sound (Play, with loop) and any number of overlapping
// one-shots (PlayOneShot). Sounds run on unscaled time, so a frozen game (time scale 0) still
// hears its interface; each one moves through its clip at |pitch| seconds per second, so a
// non-looping clip ends length / |pitch| seconds after it started. Pitch and volume are read live,
// as the mixer plays, the way the common engines do.
//
// A source is known to the mixer while it is active and enabled; deactivating or disabling it
// stops what it plays. A copy made by Instantiate takes the settings and the clip but starts
// silent.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play; what plays now goes on.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to -3..3; a negative pitch plays at its size
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from the beginning, replacing the main sound if one plays.
    void Play();
    // Stops the main sound and every one-shot.
    void Stop();
    // Holds everything this source plays where it is, until UnPause.
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume() * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // Anything audible or paused on this source: the main sound or a one-shot.
    bool isPlaying() const { return main_.clip != nullptr || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    // Seconds into the main sound's clip; 0 without one.
    float time() const { return main_.clip != nullptr ? static_cast<float>(main_.position) : 0.0f; }
    void SetTime(float seconds);
    // Sounds under way on this source, the main one included.
    int voiceCount() const {
        return static_cast<int>(oneShots_.size()) + (main_.clip != nullptr ? 1 : 0);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;

    struct Voice {
        std::shared_ptr<AudioClip> clip;  // null: no sound
        double position = 0.0;            // seconds into the clip
        float volumeScale = 1.0f;
    };

    bool CanPlay(const char* operation) const;
    void StopAll(bool report);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

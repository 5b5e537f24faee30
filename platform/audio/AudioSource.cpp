/*
 * Keeps the playing state of one source: settings, a main voice and a list of one-shots. The
 * methods here start, drop, hold or seek voices and report the changes, while AudioMixer, as a
 * friend, moves the positions on and removes voices that end. Enabling registers the source with
 * the mixer; disabling stops its voices and takes it off the list.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Debug.h"

// Voices and the paused flag are left at their defaults. A new setting has to be added to this
// list, or copies will silently lose it.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so it is refused first.
    if (!std::isfinite(volume)) {
        Debug::LogWarning("AudioSource.volume must be a number from 0 to 1; keeping " +
                          std::to_string(volume_));
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Debug::LogWarning("AudioSource.pitch must be a number; keeping " + std::to_string(pitch_));
        return;
    }
    pitch_ = std::clamp(pitch, -3.0f, 3.0f);
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string(operation) + ": can not play a disabled audio source ('" +
                      (gameObject() != nullptr ? gameObject()->name() : std::string("?")) + "')");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("AudioSource.Play")) return;
    if (clip_ == nullptr) {
        Debug::LogWarning("AudioSource.Play: '" + gameObject()->name() + "' has no clip to play");
        return;
    }
    // Restarting replaces the sound: the mixer never hears the old one again.
    main_ = {clip_, 0.0, 1.0f};
    // Also lets go of one-shots that were held by Pause, as the flag covers the whole source.
    paused_ = false;
    AudioMixer::Report(*this, AudioEvent::Kind::Play, clip_.get(), 1.0f, loop_);
}

// Leaves paused_ alone, so a one-shot started on a paused source waits for UnPause or Play.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("AudioSource.PlayOneShot")) return;
    if (clip == nullptr) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    // A negative scale becomes 0 and one that is not finite becomes 1; there is no upper limit,
    // since the mix is clamped at the end.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    // Reported before the push, which moves `clip` away and leaves it null.
    AudioMixer::Report(*this, AudioEvent::Kind::PlayOneShot, clip.get(), scale, false);
    oneShots_.push_back({std::move(clip), 0.0, scale});
}

void AudioSource::Stop() {
    StopAll(true);
}

// Reports go out first, while the voices still hold their clips.
void AudioSource::StopAll(bool report) {
    if (report) {
        if (main_.clip != nullptr)
            AudioMixer::Report(*this, AudioEvent::Kind::Stop, main_.clip.get(), 1.0f, loop_);
        for (const Voice& v : oneShots_)
            AudioMixer::Report(*this, AudioEvent::Kind::Stop, v.clip.get(), v.volumeScale, false);
    }
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

// The flag is set even when nothing plays. One event stands for the whole source: the main sound
// if there is one, otherwise the oldest one-shot.
void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (isPlaying()) {
        const Voice& v = main_.clip != nullptr ? main_ : oneShots_.front();
        AudioMixer::Report(*this, AudioEvent::Kind::Pause, v.clip.get(), v.volumeScale,
                           main_.clip != nullptr && loop_);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (isPlaying()) {
        const Voice& v = main_.clip != nullptr ? main_ : oneShots_.front();
        AudioMixer::Report(*this, AudioEvent::Kind::UnPause, v.clip.get(), v.volumeScale,
                           main_.clip != nullptr && loop_);
    }
}

void AudioSource::SetTime(float seconds) {
    if (main_.clip == nullptr) return;
    if (!std::isfinite(seconds)) {
        Debug::LogWarning("AudioSource.time must be a number of seconds");
        return;
    }
    // The end itself is allowed: the next step then ends the sound, or wraps it if it loops.
    main_.position = std::clamp(static_cast<double>(seconds), 0.0, main_.clip->length());
}

void AudioSource::OnEnable() {
    AudioMixer::Register(this);
    // Runs on each enable, not just the first, so switching a source off and on starts its clip
    // again.
    if (playOnAwake_ && clip_ != nullptr) Play();
}

void AudioSource::OnDisable() {
    StopAll(true);
    AudioMixer::Unregister(this);
}

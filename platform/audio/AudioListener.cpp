/*
 * Forwards the listener's volume and pause to AudioMixer, which holds both values, and tells the
 * mixer when a listener is enabled or disabled so it can count them.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"

float AudioListener::volume() {
    return AudioMixer::masterVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioMixer::SetMasterVolume(volume);
}

bool AudioListener::pause() {
    return AudioMixer::paused();
}

void AudioListener::SetPause(bool paused) {
    AudioMixer::SetPaused(paused);
}

void AudioListener::OnEnable() {
    AudioMixer::ListenerEnabled(true);
}

void AudioListener::OnDisable() {
    AudioMixer::ListenerEnabled(false);
}

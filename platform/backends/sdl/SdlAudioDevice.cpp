/*
 * Opens SDL's default audio output as 32-bit float and feeds it by queueing samples. Open tries
 * the normal driver and then SDL's dummy driver, both through OpenOn. A non-zero device_ marks an
 * open device, which Submit and Close test, and it also holds one reference on SDL's audio
 * subsystem until Close gives it back.
 */
#include "platform/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/core/Debug.h"

bool SdlAudioDevice::OpenOn(const AudioFormat& wanted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = wanted.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channel count itself. So
    // the rate is read back from `have`, while the channels stay as wanted.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // Balances the init above, so that a second attempt initialises audio afresh and can pick
        // another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    format_.sampleRate = have.freq;
    format_.channels = wanted.channels;
    // SDL opens devices paused; nothing plays until this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudioDevice::Open(const AudioFormat& wanted) {
    Close();
    if (OpenOn(wanted)) return true;
    // Copied now, because the second attempt can overwrite SDL's error text.
    const std::string reason = SDL_GetError();
    // The dummy driver consumes sound at the real rate, so timing stays as it would be.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    dummy_ = OpenOn(wanted);
    Debug::Log("Audio: no sound output (" + reason + "); " +
               (dummy_ ? "playing to SDL's dummy driver" : "sound is off"));
    return dummy_;
}

void SdlAudioDevice::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Submit(std::span<const float> interleaved) {
    if (device_ == 0 || interleaved.empty()) return;
    // At 48000 Hz stereo this is 48000 * 2 * 4 = 384000 bytes, so the backlog limit below is
    // 38400.
    const Uint32 bytesPerSecond =
        static_cast<Uint32>(format_.sampleRate * format_.channels) * sizeof(float);
    // More than a tenth of a second behind: drop the backlog rather than lag the picture.
    if (SDL_GetQueuedAudioSize(device_) > bytesPerSecond / 10) SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, interleaved.data(),
                   static_cast<Uint32>(interleaved.size() * sizeof(float)));
}

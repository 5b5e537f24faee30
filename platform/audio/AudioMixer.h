#pragma once
// The per-boot mixer: knows every active audio source, moves their sounds on with the frame, and
// sums them into the output device.
//
// Guarantees: a sound started during a frame first moves on at the start of the next frame, by
// that frame's unscaled delta times |pitch|, so timing is exact and deterministic under the
// headless harness; a non-looping sound that reaches its clip's end is reported (End) and
// dropped in that same step. Each frame, before moving the sounds on, the mixer renders the
// interval that has just elapsed from their current positions (linear resampling, clips' channels
// folded or spread to the device's, summed, clamped to -1..1) and submits it to the device, when
// the device wants samples. Without a device of its own the mixer runs on the headless recorder,
// which keeps every play and stop event for tests.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/AudioDevice.h"

class AudioClip;
class AudioSource;

class AudioMixer {
public:
    // Sends output to `device` for this boot (not owned; it must outlive the boot, or be
    // replaced). Null goes back to the recorder. A device that will not open is logged and
    // replaced by the recorder.
    static void UseDevice(AudioDevice* device);
    static AudioDevice& device();
    // The recorder of this boot: every event of every source, whichever device plays them.
    static AudioLog& log();
    static AudioFormat format();

    // The listener's volume (0..1) over everything, and the global pause that holds every sound
    // where it is.
    static float masterVolume();
    static void SetMasterVolume(float volume);
    static bool paused();
    static void SetPaused(bool paused);

    // What is playing now, mixed for `frames` frames from the sounds' current positions, without
    // moving them on (a preview and a test hook). Interleaved, `format.channels` wide.
    static std::vector<float> MixOffline(size_t frames, AudioFormat format = {});
    // Sounds under way on every source.
    static int voiceCount();

private:
    friend class AudioSource;
    friend class AudioListener;

    struct State;
    // This boot's state, made on first use; null while the engine is down.
    static State* state();
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void Report(const AudioSource& source, AudioEvent::Kind kind, const AudioClip* clip,
                       float volumeScale, bool loop);
    static void ListenerEnabled(bool enabled);

    static void Step();
    static void Advance(AudioSource& source, double seconds);
    static void Render(std::span<float> out, const AudioFormat& format);
};

#pragma once
// Where mixed sound goes. The mixer (AudioMixer) runs on the main thread: once per frame it mixes
// the interval that has just elapsed and pushes it to the device, which queues it for output (the
// window backend hands it to SDL's queue); no audio thread ever touches engine state. Every start
// and stop of a sound is also reported to the device, which real devices ignore and the headless
// recorder keeps for tests.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct AudioFormat {
    int sampleRate = 48000;
    int channels = 2;  // 1 or 2; the mixer folds or spreads the clips' channels to this
};

// One start, stop or pause of a sound, as a player would notice it.
struct AudioEvent {
    enum class Kind { Play, PlayOneShot, Stop, End, Pause, UnPause };
    Kind kind = Kind::Play;
    std::string clip;     // the clip's name
    std::string source;   // the name of the source's object
    int sourceId = 0;     // the source's instance id
    float volume = 1.0f;  // source volume times the one-shot's scale, at the event
    float pitch = 1.0f;
    bool loop = false;
    double time = 0.0;  // unscaled seconds since start-up
    int frame = 0;
};

const char* AudioEventKindName(AudioEvent::Kind kind);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the output, as close to `wanted` as the hardware allows (format() tells what was
    // granted); false when there is no output, in which case the mixer stays on the recorder.
    virtual bool Open(const AudioFormat& wanted) = 0;
    virtual void Close() = 0;
    virtual AudioFormat format() const = 0;

    // Whether mixing is worth doing at all; a recorder that is not capturing says no.
    virtual bool wantsSamples() const { return true; }
    // Interleaved samples in -1..1 of one frame's interval, in format(); main thread only.
    virtual void Submit(std::span<const float> interleaved) = 0;
    virtual void OnAudioEvent(const AudioEvent& /*event*/) {}
};

// The headless device: keeps every event and, when asked to, the mixed stream.
class AudioLog final : public AudioDevice {
public:
    bool Open(const AudioFormat& wanted) override {
        format_ = wanted;
        return true;
    }
    void Close() override {}
    AudioFormat format() const override { return format_; }
    bool wantsSamples() const override { return capturing_; }
    void Submit(std::span<const float> interleaved) override {
        captured_.insert(captured_.end(), interleaved.begin(), interleaved.end());
    }
    void OnAudioEvent(const AudioEvent& event) override { events_.push_back(event); }

    const std::vector<AudioEvent>& events() const { return events_; }
    // Events of a kind, for one clip or (empty name) for all.
    int Count(AudioEvent::Kind kind, std::string_view clip = {}) const {
        int n = 0;
        for (const AudioEvent& e : events_)
            n += e.kind == kind && (clip.empty() || e.clip == clip) ? 1 : 0;
        return n;
    }
    void Clear() {
        events_.clear();
        captured_.clear();
    }

    // Keeps what the mixer submits from now on (interleaved, in format()).
    void SetCapture(bool capture) { capturing_ = capture; }
    const std::vector<float>& captured() const { return captured_; }

private:
    AudioFormat format_;
    std::vector<AudioEvent> events_;
    std::vector<float> captured_;
    bool capturing_ = false;
};

inline const char* AudioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "Play";
        case AudioEvent::Kind::PlayOneShot:
            return "PlayOneShot";
        case AudioEvent::Kind::Stop:
            return "Stop";
        case AudioEvent::Kind::End:
            return "End";
        case AudioEvent::Kind::Pause:
            return "Pause";
        case AudioEvent::Kind::UnPause:
            return "UnPause";
    }
    return "?";
}

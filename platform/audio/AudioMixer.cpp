/*
 * Turns the registered sources into one mixed stream, once per engine step. State holds the source
 * list, the output device and the master settings; entry points fetch it through state() and
 * answer a default or do nothing when it is null. Step drives the work: Render sums the voices
 * through RenderVoice, the result goes to the device, and only then does Advance move the
 * positions on. Starts, stops and ends pass through Report, which feeds the recorder first and
 * then the device in use.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/BootService.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

struct AudioMixer::State {
    using Service = BootService<State>;

    State() {
        recorder.Open(AudioFormat{});
        Engine::AddSystem(Engine::Phase::Input, [] { Step(); });
        // Not in the destructor: a state an earlier boot left behind may outlive its device.
        Engine::AtShutdown([] {
            if (State* s = Service::Current(); s != nullptr && s->device != nullptr)
                s->device->Close();
        });
    }

    std::vector<Ref<AudioSource>> sources;
    AudioLog recorder;
    AudioDevice* device = nullptr;  // null: the recorder
    float masterVolume = 1.0f;
    bool paused = false;
    // Dropping it would make the output drift short of real time: at 48000 Hz a step of 0.0167 s
    // is about 801.6 frames, so 801 are made and 0.6 waits; the next step then makes 802.
    double pendingFrames = 0.0;  // the part of a frame of output the last step could not make
    // A member rather than a local, so its memory is reused from step to step.
    std::vector<float> scratch;
    int listeners = 0;

    AudioDevice& output() { return device != nullptr ? *device : recorder; }
};

namespace {

// What answers between boots: nothing plays there, and nothing recorded there matters.
AudioLog& Idle() {
    static AudioLog idle;
    return idle;
}

// Adds one voice to `out` without clearing it, so voices pile up in the same buffer. Position is
// in seconds and becomes a fractional frame index; each output frame reads the two clip frames
// around it and blends them by the fraction. The voice itself is not moved; that is left to
// Advance.
void RenderVoice(const AudioClip& clip, double position, bool loop, float pitch, float gain,
                 std::span<float> out, const AudioFormat& format) {
    const size_t frames = clip.frameCount();
    if (frames == 0 || gain == 0.0f) return;
    const int channels = clip.channels();
    const int outChannels = format.channels;
    const float* data = clip.samples().data();
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz output moves 0.5
    // frames at a time, at pitch 2 a whole one.
    const double step = clip.frequency() * static_cast<double>(std::abs(pitch)) / format.sampleRate;
    const double last = static_cast<double>(frames);
    double f = position * clip.frequency();
    const size_t count = out.size() / static_cast<size_t>(outChannels);
    for (size_t i = 0; i < count; ++i, f += step) {
        if (f >= last) {
            if (!loop) break;
            // Keeps the overshoot, so the loop stays in phase: with 10 frames, 10.5 goes on at
            // 0.5, not 0.
            f = std::fmod(f, last);
        }
        const size_t i0 = static_cast<size_t>(f);
        const float frac = static_cast<float>(f - static_cast<double>(i0));
        size_t i1 = i0 + 1;
        // The last frame has no right neighbour: a loop blends into frame 0 to join without a
        // click, a single play holds the last frame instead of reading past the samples.
        if (i1 >= frames) i1 = loop ? 0 : i0;
        auto at = [&](int c) {
            const size_t k = static_cast<size_t>(c);
            const size_t n = static_cast<size_t>(channels);
            return data[i0 * n + k] * (1.0f - frac) + data[i1 * n + k] * frac;
        };
        float* o = out.data() + i * static_cast<size_t>(outChannels);
        if (outChannels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += at(c);
            // The average, not the sum, so folding a stereo clip to mono does not double its
            // level.
            o[0] += gain * sum / static_cast<float>(channels);
        } else {
            // A mono clip feeds both outputs from channel 0; of a clip with more than two
            // channels, only the first two are heard.
            for (int oc = 0; oc < outChannels; ++oc)
                o[oc] += gain * at(std::min(oc, channels - 1));
        }
    }
}

// RenderVoice divides by both the rate and the channel count, so a format has to pass here before
// it is rendered with.
bool ValidFormat(const AudioFormat& format) {
    return format.sampleRate > 0 && (format.channels == 1 || format.channels == 2);
}

}  // namespace

AudioMixer::State* AudioMixer::state() {
    return State::Service::Get();
}

// The old device is closed before the new one opens, and `device` stays null until the new one has
// proved usable, so each early return leaves the recorder as the output. Handing in the device
// already in use changes nothing.
void AudioMixer::UseDevice(AudioDevice* device) {
    State* s = state();
    if (s == nullptr) return;
    if (s->device == device) return;
    if (s->device != nullptr) s->device->Close();
    s->device = nullptr;
    // Counted at the old device's rate, so it means nothing at the next one's.
    s->pendingFrames = 0.0;
    if (device == nullptr) return;
    // The format is read after Open because the device may grant something other than what was
    // asked for.
    if (!device->Open(AudioFormat{}) || !ValidFormat(device->format())) {
        Debug::LogWarning("The audio device did not open; sounds go to the recorder only");
        return;
    }
    s->device = device;
}

AudioDevice& AudioMixer::device() {
    State* s = state();
    return s != nullptr ? s->output() : Idle();
}

AudioLog& AudioMixer::log() {
    State* s = state();
    return s != nullptr ? s->recorder : Idle();
}

AudioFormat AudioMixer::format() {
    return device().format();
}

float AudioMixer::masterVolume() {
    State* s = state();
    return s != nullptr ? s->masterVolume : 1.0f;
}

void AudioMixer::SetMasterVolume(float volume) {
    State* s = state();
    if (s == nullptr) return;
    // std::clamp lets NaN through, and a NaN volume would spoil each sample it scales, so the old
    // value is kept.
    if (!std::isfinite(volume)) {
        Debug::LogWarning("AudioListener.volume must be a number from 0 to 1");
        return;
    }
    s->masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::paused() {
    State* s = state();
    return s != nullptr && s->paused;
}

void AudioMixer::SetPaused(bool paused) {
    if (State* s = state()) s->paused = paused;
}

// A format that cannot be rendered gives an empty vector; with the engine down the answer is
// silence of the full length.
std::vector<float> AudioMixer::MixOffline(size_t frames, AudioFormat format) {
    if (!ValidFormat(format)) {
        Debug::LogError("AudioMixer.MixOffline: " + std::to_string(format.channels) +
                        " channels at " + std::to_string(format.sampleRate) +
                        " Hz is not an output format");
        return {};
    }
    std::vector<float> out(frames * static_cast<size_t>(format.channels), 0.0f);
    if (state() != nullptr) Render(out, format);
    return out;
}

int AudioMixer::voiceCount() {
    State* s = state();
    if (s == nullptr) return 0;
    int n = 0;
    for (const auto& ref : s->sources) {
        if (const AudioSource* source = ref.Get()) n += source->voiceCount();
    }
    return n;
}

void AudioMixer::Register(AudioSource* source) {
    if (State* s = state()) s->sources.emplace_back(source);
}

void AudioMixer::Unregister(AudioSource* source) {
    State* s = state();
    if (s == nullptr) return;
    // Entries whose source is already gone are dropped along the way.
    std::erase_if(s->sources, [source](const Ref<AudioSource>& r) {
        const AudioSource* p = r.Get();
        return p == nullptr || p == source;
    });
}

void AudioMixer::Report(const AudioSource& source, AudioEvent::Kind kind, const AudioClip* clip,
                        float volumeScale, bool loop) {
    State* s = state();
    if (s == nullptr) return;
    AudioEvent event;
    event.kind = kind;
    event.clip = clip != nullptr ? clip->name() : std::string();
    event.source = source.gameObject() != nullptr ? source.gameObject()->name() : std::string();
    event.sourceId = source.GetInstanceID();
    // The source's own level at this moment, without master volume or mute: volume 0.5 with a
    // one-shot scale of 0.5 is reported as 0.25.
    event.volume = source.volume() * volumeScale;
    event.pitch = source.pitch();
    event.loop = loop;
    event.time = Time::unscaledTimeAsDouble();
    event.frame = Time::frameCount();
    s->recorder.OnAudioEvent(event);
    if (s->device != nullptr) s->device->OnAudioEvent(event);
}

void AudioMixer::ListenerEnabled(bool enabled) {
    State* s = state();
    if (s == nullptr) return;
    s->listeners += enabled ? 1 : -1;
    if (enabled && s->listeners > 1) {
        Debug::LogWarning("There are " + std::to_string(s->listeners) +
                          " audio listeners in the scene. Please ensure there is always exactly "
                          "one audio listener in the scene.");
    }
}

// Rendering comes before advancing; the other way round, the start of each new sound would be
// skipped. A paused mixer still submits, but Render leaves the buffer silent, so the device goes
// on receiving the right number of frames.
void AudioMixer::Step() {
    State* s = state();
    if (s == nullptr) return;
    const double dt = static_cast<double>(Time::unscaledDeltaTime());
    AudioDevice& out = s->output();
    // The interval that has just elapsed is heard from where the sounds stood at its start.
    if (dt > 0.0 && out.wantsSamples()) {
        const AudioFormat format = out.format();
        s->pendingFrames += dt * format.sampleRate;
        const double whole = std::floor(s->pendingFrames);
        s->pendingFrames -= whole;
        s->scratch.assign(static_cast<size_t>(whole) * static_cast<size_t>(format.channels), 0.0f);
        Render(s->scratch, format);
        out.Submit(s->scratch);
    }
    if (!s->paused && dt > 0.0) {
        for (size_t i = 0; i < s->sources.size(); ++i) {
            if (AudioSource* source = s->sources[i].Get()) Advance(*source, dt);
        }
    }
    // Done after the loop, so that removing entries does not shift the indices it walks by.
    std::erase_if(s->sources, [](const Ref<AudioSource>& r) { return r.IsNull(); });
}

// Moves the main sound and the one-shots of one source on by `seconds` times |pitch|, and reports
// and drops those that reach their end. A paused source keeps its positions.
void AudioMixer::Advance(AudioSource& source, double seconds) {
    if (source.paused_) return;
    const double step = seconds * static_cast<double>(std::abs(source.pitch_));
    // Over once less than the tolerance is left, like every other wait of the engine: frame
    // deltas summed in float fall a hair short of round numbers.
    auto ended = [](const AudioSource::Voice& v) {
        return v.position + kWaitTolerance >= v.clip->length();
    };
    if (AudioSource::Voice& v = source.main_; v.clip != nullptr) {
        v.position += step;
        const double length = v.clip->length();
        // Wraps with the remainder kept: in a 1 s clip, 0.9 plus 0.25 goes on at 0.15. An empty
        // clip has no length to wrap by, so it ends even when looping.
        if (source.loop_ && length > 0.0) {
            v.position = std::fmod(v.position, length);
        } else if (ended(v)) {
            // Clearing the voice lets go of its clip, and Report still needs the name, so a copy
            // holds it until then.
            const auto clip = v.clip;
            v = {};
            Report(source, AudioEvent::Kind::End, clip.get(), 1.0f, source.loop_);
        }
    }
    // Erasing moves the next voice into slot i, so the index only grows when the voice stays.
    for (size_t i = 0; i < source.oneShots_.size();) {
        AudioSource::Voice& v = source.oneShots_[i];
        v.position += step;
        if (ended(v)) {
            // A copy, because the erase leaves `v` referring to another voice or to none.
            const AudioSource::Voice done = v;
            source.oneShots_.erase(source.oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            Report(source, AudioEvent::Kind::End, done.clip.get(), done.volumeScale, false);
        } else {
            ++i;
        }
    }
}

void AudioMixer::Render(std::span<float> out, const AudioFormat& format) {
    std::fill(out.begin(), out.end(), 0.0f);
    State* s = state();
    if (s == nullptr || s->paused || s->masterVolume == 0.0f) return;
    for (const auto& ref : s->sources) {
        const AudioSource* source = ref.Get();
        // A muted source is skipped here but still moved on by Advance, so unmuting joins the
        // sound where it would have been by then.
        if (source == nullptr || source->mute_ || source->paused_) continue;
        const float gain = source->volume_ * s->masterVolume;
        if (source->main_.clip != nullptr) {
            RenderVoice(*source->main_.clip, source->main_.position, source->loop_, source->pitch_,
                        gain, out, format);
        }
        for (const AudioSource::Voice& v : source->oneShots_)
            RenderVoice(*v.clip, v.position, false, source->pitch_, gain * v.volumeScale, out,
                        format);
    }
    // Clamped once after everything is summed, since later voices can bring a peak back into
    // range: 0.8 + 0.7 - 0.6 is 0.9, while clamping after the second voice would give 0.4.
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

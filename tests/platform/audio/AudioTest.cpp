/*
 * Checks the sound system from the bytes of a WAV file to the samples handed to a device. The
 * first half assembles WAV files in memory from small helpers, spoils single fields and looks at
 * the clip, or at the one log line that explains its refusal. The second half plays clips of
 * constant value through sources while the harness steps frames of a chosen length, so that times
 * and sums can be worked out by hand. Results are read from the mixer's log of events, from
 * offline mixes and from a device made for the test. The log and the voices belong to the mixer
 * and last until the engine restarts, so counts add up over a whole test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = AudioEvent::Kind;

// WAV numbers are little-endian, so the low byte goes first whatever the machine: 22050 is 0x5622
// and is stored as 22 56. It overwrites bytes that must already exist; nothing here checks `at`
// against the size.
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The same for four bytes, lowest first: 8000 is 0x1F40 and becomes 40 1F 00 00.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Builds a chunk from a four-character tag, a 32-bit size and the body, with a zero byte added
// when the body is odd. The size field leaves that byte out: a body of 3 says 3 but takes up 4, so
// the whole chunk is 12 bytes long.
Bytes Chunk(const char* tag, const Bytes& body) {
    // Sized once and copied into: GCC 12 at -O3 misreads an insert into a small vector.
    Bytes out(8 + body.size() + body.size() % 2, 0);
    std::memcpy(out.data(), tag, 4);
    Put32(out, 4, static_cast<uint32_t>(body.size()));
    std::copy(body.begin(), body.end(), out.begin() + 8);
    return out;
}

// The 16-byte description of 16-bit PCM: format 1, channels, rate, bytes per second, bytes per
// frame, bits per sample. The two derived fields must agree with the others, or the reader refuses
// the file. Mono at 8000 gives 16000 and 2; stereo at 22050 gives 88200 and 4.
Bytes FormatBody(uint16_t channels, uint32_t rate) {
    Bytes b(16);
    Put16(b, 0, 1);
    Put16(b, 2, channels);
    Put32(b, 4, rate);
    Put32(b, 8, rate * channels * 2);
    Put16(b, 12, static_cast<uint16_t>(channels * 2));
    Put16(b, 14, 16);
    return b;
}

// The cast to unsigned keeps the bit pattern of negative samples: -32768 becomes 0x8000 and is
// stored as 00 80.
Bytes Pcm(const std::vector<int16_t>& samples) {
    Bytes b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        Put16(b, 2 * i, static_cast<uint16_t>(samples[i]));
    return b;
}

// The overall size can be filled in only once the chunks are in place. It counts what follows its
// own field, hence the 8 taken off: PlainWav is 12 + 24 + 16 = 52 bytes long and says 44.
Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    Put32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

// Mono, 8 kHz, four frames: the fmt chunk starts at 12, the data chunk at 36.
Bytes PlainWav() {
    return Riff(
        {Chunk("fmt ", FormatBody(1, 8000)), Chunk("data", Pcm({0, 16384, -32768, 32767}))});
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read back straight away. Binary mode keeps sample bytes that look like line ends unchanged.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A mono clip whose samples all have the same value, so a mix of several is a plain sum wherever
// it is sampled. At the default rate 0.5 s makes 500 frames.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float value,
                                int rate = 1000) {
    return AudioClip::Create(
        name, 1, rate,
        std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), value));
}

// ---------------------------------------------------------------------------------------------
// Reading WAV files.

TEST(AudioClipTest, ReadsPcmAndSkipsChunksItDoesNotKnow) {
    // The three-byte LIST chunk is there for its padding: a reader that moved on by the stated
    // size alone would look for the data chunk one byte too early.
    EngineHarness h;
    // Stereo, with an odd-sized chunk (padded) between the format and the samples.
    const Bytes wav = Riff({Chunk("fmt ", FormatBody(2, 22050)), Chunk("LIST", {'a', 'b', 'c'}),
                            Chunk("data", Pcm({0, 16384, -32768, 32767, -16384, 0}))});
    const auto path = std::filesystem::path(h.dataDir()) / "Coin.wav";
    WriteFile(path, wav);
    const auto clip = AudioClip::LoadWav(path.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Coin");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->frameCount(), 3u);
    EXPECT_DOUBLE_EQ(clip->length(), 3.0 / 22050.0);
    // Samples are divided by 32768, so -32768 gives exactly -1 and 16384 gives 0.5, while the
    // largest, 32767, stays just under 1. Six samples in two channels make the three frames
    // counted above.
    EXPECT_EQ(clip->samples(),
              (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, -0.5f, 0.0f}));
}

TEST(AudioClipTest, BrokenFilesAreRefusedWithOneLineAndNeverReadPastTheirBytes) {
    EngineHarness h;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        const char* reason;
    };
    // Each row damages one spot of PlainWav. With the fmt chunk at 12, its size is at 16, the
    // format at 20, channels at 22, byte rate at 28, block align at 32 and bits at 34; the data
    // tag is at 36 and its size at 40. A change to PlainWav's layout moves these offsets. In the
    // half-frame row, 7 bytes are not a multiple of the 2-byte frame.
    const Case cases[] = {
        {"too short", [](Bytes& b) { b.resize(10); }, "too short"},
        {"not riff", [](Bytes& b) { b[0] = 'X'; }, "not a RIFF/WAVE file"},
        {"cut in the samples", [](Bytes& b) { b.resize(b.size() - 3); }, "truncated"},
        {"riff size beyond the file", [](Bytes& b) { Put32(b, 4, 4000); }, "truncated"},
        {"data size beyond the file", [](Bytes& b) { Put32(b, 40, 1000); }, "only 8 are left"},
        {"format chunk too small", [](Bytes& b) { Put32(b, 16, 14); }, "less than 16"},
        {"float samples", [](Bytes& b) { Put16(b, 20, 3); }, "not PCM (format 3)"},
        {"8-bit samples", [](Bytes& b) { Put16(b, 34, 8); }, "8-bit samples"},
        {"no channels", [](Bytes& b) { Put16(b, 22, 0); }, "0 channels"},
        {"lying block align", [](Bytes& b) { Put16(b, 32, 4); }, "block align 4"},
        {"lying byte rate", [](Bytes& b) { Put32(b, 28, 1); }, "byte rate 1"},
        {"half a frame of data", [](Bytes& b) { Put32(b, 40, 7); }, "whole number of frames"},
        {"no data chunk", [](Bytes& b) { std::memcpy(&b[36], "junk", 4); }, "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = PlainWav();
        c.spoil(bytes);
        bytes.shrink_to_fit();  // so that the sanitizer sees a read past the end
        h.ClearLog();
        EXPECT_EQ(AudioClip::FromWavBytes("Broken", bytes, c.name), nullptr);
        EXPECT_EQ(h.log().size(), 1u);
        // The third argument of FromWavBytes is the name the message quotes, so a broken file can
        // be found from the log. Together with the size check this makes it the only line written.
        EXPECT_EQ(h.CountLogged(std::string("'") + c.name + "' can't be read: "), 1);
        EXPECT_TRUE(h.Logged(c.reason)) << (h.log().empty() ? "" : h.log().back().message);
    }
    const Bytes dataFirst = Riff({Chunk("data", Pcm({1, 2})), Chunk("fmt ", FormatBody(1, 8000))});
    EXPECT_EQ(AudioClip::FromWavBytes("Swapped", dataFirst), nullptr);
    EXPECT_TRUE(h.Logged("its data comes before its format"));
}

TEST(AudioClipTest, LoadsByResourcePathOnceAndRefusesPathsOutOfTheAssets) {
    EngineHarness h;
    const std::filesystem::path root = std::filesystem::path(h.dataDir()) / "assets";
    // Secret.wav really exists at the root of the assets. The path with ".." would therefore lead
    // to a readable file, and a null clip shows that the path itself was refused rather than that
    // nothing was found.
    WriteFile(root / "Sounds" / "GateGrow.wav", PlainWav());
    WriteFile(root / "Secret.wav", PlainWav());
    Resources::Reset(root.string());  // the harness removes the folder with its data

    const auto clip = AudioClip::Load("Sounds/GateGrow");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "GateGrow");
    EXPECT_EQ(AudioClip::Load("Sounds/GateGrow"), clip);  // shared while anyone holds it

    EXPECT_EQ(AudioClip::Load("Sounds/../Secret"), nullptr);
    EXPECT_EQ(AudioClip::Load("/etc/passwd"), nullptr);
    EXPECT_EQ(h.CountLogged("not a resource path"), 2);
    // A well-formed path to a file that is not there gets a message of its own, so it does not add
    // to the two refusals counted above.
    EXPECT_EQ(AudioClip::Load("Sounds/Missing"), nullptr);
    EXPECT_TRUE(h.Logged("'Sounds/Missing' does not exist"));
}

// ---------------------------------------------------------------------------------------------
// Sources and the mixer.

class AudioTest : public ::testing::Test {
protected:
    EngineHarness h;
    // Must be declared after the harness: members are initialised in order, and creating a game
    // object needs the engine that the harness has booted.
    AudioSource* source = Speaker("Speaker");

    static AudioSource* Speaker(const std::string& name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // Frames of `dt` it takes the source to fall silent.
    int FramesUntilSilent(AudioSource* s, float dt = 0.05f) {
        // The limit keeps a source that loops or is held by a pause from hanging the test; it then
        // answers 1000, which matches no expected count.
        int frames = 0;
        while (s->isPlaying() && frames < 1000) {
            h.Step(1, dt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AudioTest, ASoundEndsAfterItsLengthOverPitchInUnscaledTime) {
    Time::SetTimeScale(0.0f);  // a frozen game still hears its interface
    const auto clip = Tone("Blip", 0.5f, 0.1f);
    struct Case {
        float pitch;
        int frames;  // of 0.05 s
    };
    // The frames follow from 0.5 s / |pitch| / 0.05 s: 10 at pitch 1, 5 at 2 and 20 at 0.5. A
    // negative pitch lasts as long as its positive twin, so -2 also takes 5.
    for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}, Case{-2.0f, 5}}) {
        SCOPED_TRACE(c.pitch);
        source->SetClip(clip);
        source->SetPitch(c.pitch);
        source->Play();
        const double started = Time::unscaledTimeAsDouble();
        EXPECT_EQ(FramesUntilSilent(source), c.frames);
        const AudioEvent& end = AudioMixer::log().events().back();
        EXPECT_EQ(end.kind, Kind::End);
        // The end event carries the moment the sound ran out, measured on the unscaled clock,
        // since scaled time stands still throughout this test.
        EXPECT_NEAR(end.time - started, 0.5 / static_cast<double>(std::abs(c.pitch)), 1e-6);
    }
}

TEST_F(AudioTest, OneShotsOverlapAndEachEndsOnItsOwn) {
    source->SetVolume(0.5f);
    source->PlayOneShot(Tone("A", 0.5f, 0.1f), 0.8f);
    h.Step(4, 0.05f);
    // Started 0.2 s after A, so B still has 0.2 s left when A ends at 0.5 s, which is the four
    // frames counted further down.
    source->PlayOneShot(Tone("B", 0.5f, 0.1f));
    EXPECT_EQ(source->voiceCount(), 2);
    h.Step(6, 0.05f);  // A is over, B has 0.2 s to go
    EXPECT_EQ(source->voiceCount(), 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(source), 4);

    const AudioLog& log = AudioMixer::log();
    EXPECT_EQ(log.Count(Kind::PlayOneShot), 2);
    EXPECT_EQ(log.Count(Kind::End, "A"), 1);
    EXPECT_EQ(log.Count(Kind::End, "B"), 1);
    EXPECT_FLOAT_EQ(log.events().front().volume, 0.4f);  // the source's volume times the scale

    // Stop silences the main sound and every one-shot alike.
    source->SetClip(Tone("Main", 1.0f, 0.1f));
    source->Play();
    source->PlayOneShot(Tone("C", 1.0f, 0.1f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The sound started with Play and the one-shot are separate voices, and the single Stop call
    // records one event for each.
    EXPECT_EQ(log.Count(Kind::Stop), 2);
}

TEST_F(AudioTest, EventsCarryWhatWasPlayedAndLoopsRunUntilStoppedOrDeactivated) {
    h.Step(2, 0.1f);
    source->SetClip(Tone("Run", 0.3f, 0.1f));
    source->SetVolume(0.7f);
    source->SetPitch(1.25f);
    source->SetLoop(true);
    source->Play();
    const AudioEvent play = AudioMixer::log().events().back();
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.clip, "Run");
    EXPECT_EQ(play.source, "Speaker");
    EXPECT_FLOAT_EQ(play.volume, 0.7f);
    EXPECT_FLOAT_EQ(play.pitch, 1.25f);
    EXPECT_TRUE(play.loop);
    EXPECT_NEAR(play.time, 0.2, 1e-6);
    EXPECT_EQ(play.frame, 2);

    h.Step(20, 0.1f);  // 2.5 s of clip: eight times round and a bit
    EXPECT_TRUE(source->isPlaying());
    // time() is the place within the clip, not the time since Play. Twenty steps of 0.1 s at pitch
    // 1.25 cover 2.5 s of clip; eight rounds of 0.3 s take away 2.4 and leave 0.1.
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    EXPECT_EQ(AudioMixer::log().Count(Kind::End), 0);

    source->Play();  // a second Play starts it over, as the one-shot pool's 11th sound does
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The three plays are the first one, the restart and the one before deactivation. Only the
    // explicit Stop and the deactivation count as stops: starting a playing source over records
    // none.
    EXPECT_EQ(AudioMixer::log().Count(Kind::Play, "Run"), 3);
    EXPECT_EQ(AudioMixer::log().Count(Kind::Stop, "Run"), 2);
}

TEST_F(AudioTest, PausesHoldSoundsWhereTheyAre) {
    source->SetClip(Tone("Hum", 1.0f, 0.1f));
    source->Play();
    h.Step(2, 0.05f);
    source->Pause();
    h.Step(10, 0.05f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-5f);
    // A paused source still counts as playing. Code that waits for isPlaying to turn false will
    // therefore wait through a pause.
    EXPECT_TRUE(source->isPlaying());
    source->UnPause();
    AudioListener::SetPause(true);  // the global pause holds every source
    h.Step(10, 0.05f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-5f);
    EXPECT_TRUE(AudioMixer::MixOffline(4)[0] == 0.0f);
    AudioListener::SetPause(false);
    h.Step(2, 0.05f);
    EXPECT_NEAR(source->time(), 0.2f, 1e-5f);
    // The listener's pause holds the voice without writing events for the source, so only the
    // source's own Pause and UnPause are found.
    EXPECT_EQ(AudioMixer::log().Count(Kind::Pause), 1);
    EXPECT_EQ(AudioMixer::log().Count(Kind::UnPause), 1);
}

TEST_F(AudioTest, TheMixSumsWhatPlaysAndPitchShortensIt) {
    // The output rate equals the rate of the tones, so one mixed frame uses one clip frame at
    // pitch 1 and the 100-frame clips sound in frames 0 to 99.
    const AudioFormat format{1000, 2};
    AudioSource* other = Speaker("Other");
    source->SetClip(Tone("Low", 0.1f, 0.25f));  // 100 frames at 1 kHz
    other->SetClip(Tone("High", 0.1f, 0.5f));
    source->Play();
    other->Play();
    // The mix is interleaved: frame n has its left sample at 2n and its right one at 2n + 1.
    auto frameAt = [&](const std::vector<float>& mix, size_t frame) {
        EXPECT_FLOAT_EQ(mix[2 * frame], mix[2 * frame + 1]);  // a mono clip on both channels
        return mix[2 * frame];
    };
    // An offline mix starts from where the voices stand and does not move them on. That is why the
    // later mixes in this test, with no frame stepped between, begin at the start of the clips
    // again.
    std::vector<float> mix = AudioMixer::MixOffline(200, format);
    EXPECT_FLOAT_EQ(frameAt(mix, 0), 0.75f);
    EXPECT_FLOAT_EQ(frameAt(mix, 99), 0.75f);
    EXPECT_FLOAT_EQ(frameAt(mix, 100), 0.0f);

    other->SetPitch(2.0f);  // the same clip over half the time
    AudioListener::SetVolume(0.5f);
    mix = AudioMixer::MixOffline(200, format);
    // At pitch 2 the second clip is used up after 50 frames. Up to frame 49 the mix is (0.25 +
    // 0.5) * 0.5 = 0.375; from frame 50 only the first clip is left, 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(frameAt(mix, 49), 0.375f);
    EXPECT_FLOAT_EQ(frameAt(mix, 50), 0.125f);
    EXPECT_FLOAT_EQ(frameAt(mix, 100), 0.0f);

    AudioListener::SetVolume(1.0f);
    other->SetPitch(1.0f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(AudioMixer::MixOffline(1, format)[0], 0.5f);
    source->SetMute(false);
    Speaker("Loud")->PlayOneShot(Tone("Boom", 0.1f, 0.9f));
    // The three sounds add up to 0.25 + 0.5 + 0.9 = 1.65, which has to come out as 1.
    EXPECT_FLOAT_EQ(AudioMixer::MixOffline(1, format)[0], 1.0f);  // clamped, never wrapped
    EXPECT_TRUE(AudioMixer::MixOffline(1, AudioFormat{1000, 6}).empty());
}

TEST_F(AudioTest, EachFrameHandsTheElapsedIntervalToTheDevice) {
    AudioLog& recorder = AudioMixer::log();
    // Capturing is switched on before the first step, so the recording starts with the first frame
    // of the sound.
    recorder.SetCapture(true);
    source->SetClip(Tone("Low", 0.1f, 0.25f));
    source->Play();
    h.Step(3, 0.05f);  // two frames of sound, then one of silence
    // The rate is asked for rather than assumed, and the sizes below follow from it: 0.15 s in two
    // channels in all, of which the first 0.1 s is the clip. Because the tone is constant,
    // converting it to that rate must still give 0.25.
    const int rate = AudioMixer::format().sampleRate;
    const std::vector<float>& out = recorder.captured();
    ASSERT_EQ(out.size(), static_cast<size_t>(rate * 0.15 * 2));
    const size_t heard = static_cast<size_t>(rate * 0.1 * 2);
    float worst = 0.0f;
    for (size_t i = 0; i < heard; ++i)
        worst = std::max(worst, std::abs(out[i] - 0.25f));
    EXPECT_LT(worst, 1e-6f);
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(heard), out.end(),
                            [](float s) { return s == 0.0f; }));
}

TEST_F(AudioTest, ABackendDeviceGetsTheMixAndTheEvents) {
    // Stands in for a real device. It grants 44100 Hz whatever rate was asked for, so the mixer
    // must work with the format the device reports and not with the one it wanted.
    struct Speakers : AudioDevice {
        bool opens = true;
        bool Open(const AudioFormat& wanted) override {
            granted = {44100, wanted.channels};
            return opens;
        }
        void Close() override { ++closes; }
        AudioFormat format() const override { return granted; }
        void Submit(std::span<const float> samples) override { submitted += samples.size(); }
        void OnAudioEvent(const AudioEvent& e) override { kinds.push_back(e.kind); }
        AudioFormat granted;
        size_t submitted = 0;
        int closes = 0;
        std::vector<Kind> kinds;
    };
    // The mixer is given plain pointers to these locals, while the harness outlives them as a
    // member of the fixture. The mixer must have let go of them before the test returns, which the
    // restart at the end sees to.
    Speakers speakers, broken;
    broken.opens = false;
    AudioMixer::UseDevice(&broken);
    EXPECT_TRUE(h.Logged("The audio device did not open"));
    // When a device fails to open, the mixer falls back to its recorder, so there is still a
    // device to take the sound.
    EXPECT_EQ(&AudioMixer::device(), &AudioMixer::log());

    AudioMixer::UseDevice(&speakers);
    source->SetClip(Tone("Low", 0.1f, 0.25f));
    source->Play();
    h.Step(1, 0.1f);
    // Submit counts single samples, not frames: 0.1 s at the granted 44100 Hz is 4410 frames of
    // two samples each. The sound is exactly as long as the step, so its end arrives within the
    // same frame as its start.
    EXPECT_EQ(speakers.submitted, 4410u * 2);
    EXPECT_EQ(speakers.kinds, (std::vector<Kind>{Kind::Play, Kind::End}));
    EXPECT_EQ(AudioMixer::log().Count(Kind::Play), 1);  // the recorder hears it too
    AudioMixer::UseDevice(nullptr);
    EXPECT_EQ(speakers.closes, 1);

    // Shutting down lets go of the device; the next boot starts on the recorder again.
    AudioMixer::UseDevice(&speakers);
    h.Restart();
    EXPECT_EQ(speakers.closes, 2);
    EXPECT_EQ(&AudioMixer::device(), &AudioMixer::log());
}

TEST_F(AudioTest, CopiesTakeTheSettingsButStartSilentAndMisuseIsLogged) {
    // Without this the copy could start by itself when it is created, and its silence would say
    // nothing about whether a playing voice is copied.
    source->SetPlayOnAwake(false);
    source->SetClip(Tone("Shot", 1.0f, 0.1f));
    source->SetVolume(0.3f);
    source->Play();
    AudioSource* copy = Object::Instantiate(source);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip(), source->clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    copy->Play();
    EXPECT_EQ(AudioMixer::voiceCount(), 2);

    source->SetVolume(std::nanf(""));
    // A volume that is not a number is ignored and the old one stays, whereas values out of range
    // are clamped: 4 to 1 for the volume, and 9 to 3 for the pitch.
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    source->SetVolume(4.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetPitch(9.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(h.Logged("PlayOneShot was called with a null AudioClip."));
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(h.Logged("can not play a disabled audio source ('Speaker')"));
    EXPECT_FALSE(source->isPlaying());

    h.Restart();  // a new boot starts with an empty mixer and an empty record
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
    EXPECT_TRUE(AudioMixer::log().events().empty());
    // The restart ends the engine that owned the earlier sources, so their pointers must not be
    // used any more and a new source is made. Its clip is again called "Shot", and a count of one
    // shows that nothing was carried over.
    AudioSource* fresh = Speaker("Fresh");
    fresh->PlayOneShot(Tone("Shot", 0.1f, 0.1f));
    h.Step(2, 0.05f);
    EXPECT_EQ(AudioMixer::log().Count(Kind::End, "Shot"), 1);
}

}  // namespace

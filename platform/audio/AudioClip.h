#pragma once
// A sound in memory: interleaved float PCM in -1..1 with its channel count and sample rate.
//
// Clips come from 16-bit PCM WAV files. The reader trusts nothing in the file: every size is
// checked against the bytes that are really there before it is used, the format fields must agree
// with one another, and anything it does not understand makes it log one line naming the file and
// answer null, so a broken asset costs a sound, never the game. Clips are immutable once made and
// shared by std::shared_ptr; loading a resource path again answers the clip already in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AudioClip {
public:
    // Largest WAV file the reader accepts; the game's effects are well under a megabyte.
    static constexpr size_t kMaximumFileBytes = 64u << 20;

    // A clip from a resource path without extension: "Sounds/GateGrow" reads
    // <asset root>/Sounds/GateGrow.wav. Null, with an error logged, when the path is not a plain
    // relative resource path or the file is missing or broken.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    // A clip from a WAV file anywhere on disk; named after the file's stem.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& filePath);
    // A clip from the bytes of a WAV file; `origin` names it in log lines.
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const uint8_t> bytes,
                                                   std::string_view origin = {});
    // A clip from samples made in code; null (and an error) for a shape that does not add up.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Interleaved: frame f, channel c is samples()[f * channels() + c].
    const std::vector<float>& samples() const { return samples_; }
    size_t frameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds at pitch 1.
    double length() const {
        return static_cast<double>(frameCount()) / static_cast<double>(frequency_);
    }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
        : name_(std::move(name)),
          channels_(channels),
          frequency_(frequency),
          samples_(std::move(samples)) {}

    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

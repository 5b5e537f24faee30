/*
 * Turns 16-bit PCM WAV data, or samples made in code, into clips of float samples. Loading by
 * resource path resolves it to a file, reuses a clip of that file that is still alive, and
 * otherwise reads the file into memory and hands the bytes to the parser. The parser walks the
 * RIFF chunks, checks the format before it accepts any sample data, and converts the samples last.
 * Failures are logged and come back as a null pointer, so callers must test the result. The one
 * state shared between calls is the table of weak pointers to loaded clips.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"

namespace {

constexpr int kMaximumChannels = 8;
constexpr uint32_t kMaximumFrequency = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail that every WAVE_FORMAT_EXTENSIBLE sub-format GUID shares after its format code.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t U16(const uint8_t* p) {
    // WAV fields are little-endian, so assembling them byte by byte gives the same value on any
    // host and needs no alignment of p.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned first: a top byte of 0x80 or more shifted by 24 as a plain
    // int would not fit its positive range.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
    // Compares exactly four bytes, case included, so the caller must know that four are readable
    // at p.
    return std::memcmp(p, tag, 4) == 0;
}
// A chunk's tag as text fit for a log line, whatever bytes the file holds there.
std::string TagText(const uint8_t* p) {
    std::string text(4, '?');
    for (size_t i = 0; i < 4; ++i) {
        if (p[i] >= 0x20 && p[i] < 0x7F) text[i] = static_cast<char>(p[i]);
    }
    return text;
}

std::shared_ptr<AudioClip> Refuse(std::string_view origin, const std::string& why) {
    Debug::LogError("The audio clip '" + std::string(origin) + "' can't be read: " + why);
    return nullptr;
}

// Filled by ReadFormat only once every check has passed, so a nonzero blockAlign here is always
// twice the channel count.
struct WavFormat {
    uint16_t channels = 0;
    uint32_t frequency = 0;
    uint16_t blockAlign = 0;
};

// Checks a format chunk; an empty answer means it is fine.
std::string ReadFormat(const uint8_t* body, uint32_t size, WavFormat& out) {
    // The fixed fields end at byte 16, so this check must come before the reads below.
    if (size < 16) return "its format chunk is " + std::to_string(size) + " bytes, less than 16";
    uint16_t format = U16(body);
    const uint16_t channels = U16(body + 2);
    const uint32_t frequency = U32(body + 4);
    const uint32_t byteRate = U32(body + 8);
    const uint16_t blockAlign = U16(body + 12);
    const uint16_t bits = U16(body + 14);
    if (format == kFormatExtensible) {
        // The extension starts at byte 18 and needs 22 bytes, which makes the 40; the sub-format
        // read below ends exactly there.
        if (size < 40 || U16(body + 16) < 22) return "its extensible format chunk is too short";
        if (std::memcmp(body + 26, kSubFormatTail, sizeof(kSubFormatTail)) != 0)
            return "its extensible format has an unknown sub-format";
        // The real format code is the first two bytes of the sub-format, so from here on both
        // kinds of header pass through the same PCM check.
        format = U16(body + 24);
    }
    if (format != kFormatPcm)
        return "it is not PCM (format " + std::to_string(format) + "); only 16-bit PCM is read";
    if (bits != 16)
        return "it has " + std::to_string(bits) + "-bit samples; only 16-bit PCM is read";
    if (channels < 1 || channels > kMaximumChannels)
        return "it says it has " + std::to_string(channels) + " channels";
    if (frequency < 1 || frequency > kMaximumFrequency)
        return "it says its sample rate is " + std::to_string(frequency) + " Hz";
    if (blockAlign != channels * 2u)
        return "its block align " + std::to_string(blockAlign) + " does not match " +
               std::to_string(channels) + " channels of 16 bits";
    // With the limits above the product is at most 384000 * 16 = 6144000, so it can't wrap in 32
    // bits.
    if (byteRate != frequency * blockAlign)
        return "its byte rate " + std::to_string(byteRate) + " does not match " +
               std::to_string(frequency) + " Hz of " + std::to_string(blockAlign) + "-byte frames";
    out = {channels, frequency, blockAlign};
    return {};
}

// Clips loaded by resource path, by file, while anything still holds them.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Loaded() {
    // Weak pointers keep the table from holding clips in memory; an expired entry stays until the
    // same file is loaded again and replaces it.
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes,
                                                   std::string_view origin) {
    // A copy, because name is moved into the clip at the end while the messages need a label
    // throughout.
    const std::string label = origin.empty() ? name : std::string(origin);
    if (bytes.size() < 12) return Refuse(label, "it is too short to be a WAV file");
    const uint8_t* data = bytes.data();
    if (!Tag(data, "RIFF") || !Tag(data + 8, "WAVE"))
        return Refuse(label, "it is not a RIFF/WAVE file");
    // Summed in 64 bits: a size field of 0xFFFFFFFF would wrap to 7 in 32 bits and slip past the
    // truncation check. Bytes beyond riffEnd are ignored.
    const uint64_t riffEnd = 8ull + U32(data + 4);
    if (riffEnd > bytes.size())
        return Refuse(label, "it is truncated: its header says " + std::to_string(riffEnd) +
                                 " bytes, the file has " + std::to_string(bytes.size()));
    // The walk starts at 12, and end - pos is unsigned, so a smaller end would wrap to a huge
    // remainder.
    if (riffEnd < 12) return Refuse(label, "its RIFF size is too small");
    const size_t end = static_cast<size_t>(riffEnd);

    WavFormat format;
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    uint32_t pcmBytes = 0;
    size_t pos = 12;
    // pos never exceeds end, so the subtraction holds; fewer than 8 bytes left over can't form a
    // chunk header and are ignored.
    while (end - pos >= 8) {
        const uint8_t* header = data + pos;
        const uint32_t size = U32(header + 4);
        const size_t body = pos + 8;
        // Compared with what is left rather than as body + size > end, so a huge size can't
        // overflow the sum.
        if (size > end - body) {
            return Refuse(label, "its chunk '" + TagText(header) + "' says " +
                                     std::to_string(size) + " bytes, only " +
                                     std::to_string(end - body) + " are left");
        }
        if (Tag(header, "fmt ")) {
            if (haveFormat) return Refuse(label, "it has two format chunks");
            if (std::string why = ReadFormat(data + body, size, format); !why.empty())
                return Refuse(label, why);
            haveFormat = true;
        } else if (Tag(header, "data")) {
            // The frame check below divides by blockAlign, which is zero until a format chunk has
            // been accepted.
            if (!haveFormat) return Refuse(label, "its data comes before its format");
            if (pcm != nullptr) return Refuse(label, "it has two data chunks");
            if (size % format.blockAlign != 0)
                return Refuse(label, "its " + std::to_string(size) +
                                         " data bytes are not a whole number of frames");
            // Set even for an empty data chunk, so null means only that none was seen; zero bytes
            // give a clip without samples.
            pcm = data + body;
            pcmBytes = size;
        }
        // Chunks are padded to an even size; a missing pad after the last one is harmless.
        const size_t next = body + size + (size & 1u);
        // A chunk of 5 bytes with its body at 20 puts the next header at 26. If the file ends at
        // 25, next is past the end and the walk stops normally.
        if (next > end) break;
        pos = next;
    }
    if (!haveFormat) return Refuse(label, "it has no format chunk");
    if (pcm == nullptr) return Refuse(label, "it has no data chunk");

    std::vector<float> samples(pcmBytes / 2);
    // Going through int16_t restores the sign: bytes 00 80 read as 0x8000, become -32768 and give
    // -1.0, while 32767 gives just under 1.0.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<int16_t>(U16(pcm + 2 * i))) / 32768.0f;
    return std::shared_ptr<AudioClip>(new AudioClip(
        std::move(name), format.channels, static_cast<int>(format.frequency), std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& filePath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(filePath);
    if (!fs::is_regular_file(path, ec)) return Refuse(filePath, "there is no such file");
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return Refuse(filePath, ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaximumFileBytes)
        return Refuse(filePath, "it is " + std::to_string(size) + " bytes, more than the " +
                                    std::to_string(kMaximumFileBytes) + " a clip may take");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short read and is refused here.
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        return Refuse(filePath, "reading it failed");
    return FromWavBytes(path.stem().string(), bytes, filePath);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    if (!Resources::IsSafePath(resourcePath)) {
        Debug::LogError("Refusing to load the audio clip '" + std::string(resourcePath) +
                        "': not a resource path");
        return nullptr;
    }
    const std::optional<std::string> file = Resources::FindFile(resourcePath, ".wav");
    if (!file) {
        Debug::LogError("The audio clip '" + std::string(resourcePath) + "' does not exist under " +
                        Resources::searchedRoots());
        return nullptr;
    }
    auto& loaded = Loaded();
    // Keyed by the file found, not the path asked for, so different resource paths that resolve to
    // the same file string share one clip.
    if (auto it = loaded.find(*file); it != loaded.end()) {
        if (auto clip = it->second.lock()) return clip;
    }
    auto clip = LoadWav(*file);
    // Failures are not remembered, so a later call tries the file again.
    if (clip) loaded[*file] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    // The order matters: channels is known to be at least 1 before the modulo, and frequency to be
    // positive before its cast. Seven samples for two channels are refused; an empty list passes.
    if (channels < 1 || channels > kMaximumChannels || frequency < 1 ||
        static_cast<uint32_t>(frequency) > kMaximumFrequency ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Debug::LogError("AudioClip.Create: '" + name + "' has " + std::to_string(samples.size()) +
                        " samples for " + std::to_string(channels) + " channels at " +
                        std::to_string(frequency) + " Hz, which does not make a clip");
        return nullptr;
    }
    for (float& s : samples) {
        // Rejects NaN and both infinities; finite values outside -1 to 1 are kept as they are.
        if (!std::isfinite(s)) {
            Debug::LogError("AudioClip.Create: '" + name + "' has samples that are not numbers");
            return nullptr;
        }
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

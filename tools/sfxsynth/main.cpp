// sfxsynth: renders the game's sound effects into 16-bit mono WAV files, so no audio asset has to
// be kept in the repository. The build runs it and points the game's second asset root at its
// output.
//
//   sfxsynth DIR       writes DIR/<Name>.wav for every effect (DIR is created if needed)
//   sfxsynth --list    prints the effects, one "Name  description" a line
//
// The output depends only on this program: every random choice comes from a fixed seed. Files are
// written to a temporary name and renamed, so an interrupted build never leaves half a clip.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Dsp.h"
#include "Effects.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> Wav(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, sfx::kSampleRate);
    Put32(out, sfx::kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "--help") {
        std::cerr << "usage: sfxsynth DIR | --list\n";
        return 2;
    }
    if (std::string_view(argv[1]) == "--list") {
        for (const sfx::Effect& e : sfx::Effects())
            std::cout << e.name << "  " << e.what << '\n';
        return 0;
    }

    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "sfxsynth: can't create " << dir.string() << ": " << ec.message() << '\n';
        return 1;
    }
    for (const sfx::Effect& e : sfx::Effects()) {
        const std::filesystem::path file = dir / (std::string(e.name) + ".wav");
        if (!WriteFile(file, Wav(sfx::Finish(e, e.render())))) {
            std::cerr << "sfxsynth: can't write " << file.string() << '\n';
            return 1;
        }
    }
    return 0;
}

#pragma once
// The game's sound effects as recipes: each renders one clip from fixed seeds.
#include <span>
#include <string>
#include <vector>

namespace sfx {

struct Effect {
    const char* name;  // file stem, and the clip's resource path under "Sounds/"
    const char* what;  // one line for --list
    bool loop;         // rendered to repeat seamlessly
    float peak;        // the level the clip is normalised to
    std::vector<double> (*render)();
};

std::span<const Effect> Effects();

// The finished clip as 16-bit samples: normalised to the effect's peak, with a few milliseconds
// of fade at both ends of a one-shot so it never starts or stops on a click.
std::vector<int16_t> Finish(const Effect& effect, std::vector<double> mix);

}  // namespace sfx

#include "platform/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/core/Debug.h"

namespace {

struct Rgb {
    float r, g, b;
};

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

void Put(TextureImage& t, int x, int y, Rgb c, float a = 1.0f) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    t.rgba[i] = byte(c.r);
    t.rgba[i + 1] = byte(c.g);
    t.rgba[i + 2] = byte(c.b);
    t.rgba[i + 3] = byte(a);
}

// The road, u across (0 left edge, 1 right edge), v along: the lane surface in the theme's road
// colour, kerbs and dashed lane marks. The road material's own colour tints what is sampled, so
// the texture holds each colour divided by that tint and by its gain (kRoadGain): the look
// comes out as painted here, white lines included, and the colours fit in 8 bits.
constexpr float kRoadGain = 2.6f;
constexpr Rgb kRoadTint{0.36f, 0.38f, 0.44f};

TextureImage Road(const std::string& name) {
    TextureImage t;
    t.width = 128;
    t.height = 128;
    t.repeat = true;
    t.gain = kRoadGain;
    t.rgba.assign(static_cast<size_t>(t.width * t.height * 4), 255);
    // Each theme's road: its surface and the kerb stripes' two colours. Surfaces stay well
    // darker than the theme's ground, so that the road reads under the theme's light tint.
    Rgb surface{0.36f, 0.38f, 0.43f};
    Rgb kerbA{0.95f, 0.95f, 0.95f};
    Rgb kerbB{0.90f, 0.28f, 0.26f};
    if (name.find("Desert") != std::string::npos) {
        surface = {0.50f, 0.39f, 0.31f};
        kerbB = {0.85f, 0.45f, 0.20f};
    } else if (name.find("Snow") != std::string::npos) {
        surface = {0.42f, 0.52f, 0.66f};
        kerbB = {0.25f, 0.50f, 0.90f};
    } else if (name.find("Candy") != std::string::npos) {
        surface = {0.70f, 0.38f, 0.58f};
        kerbB = {0.85f, 0.25f, 0.55f};
    }
    const Rgb line{0.97f, 0.97f, 0.97f};
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(t.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height);
            const float grain =
                0.96f + 0.04f *
                            static_cast<float>(Hash(static_cast<uint32_t>(y * 131 + x)) & 255u) /
                            255.0f;
            Rgb c{surface.r * grain, surface.g * grain, surface.b * grain};
            const bool kerb = u < 0.045f || u > 0.955f;
            const bool kerbLine = (u > 0.06f && u < 0.08f) || (u > 0.92f && u < 0.94f);
            const bool dash =
                (std::fabs(u - 1.0f / 3.0f) < 0.011f || std::fabs(u - 2.0f / 3.0f) < 0.011f) &&
                v < 0.5f;
            if (kerb) {
                c = (y / 16) % 2 == 0 ? kerbA : kerbB;
            } else if (kerbLine || dash) {
                c = line;
            }
            Put(t, x, y,
                {c.r / (kRoadTint.r * kRoadGain), c.g / (kRoadTint.g * kRoadGain),
                 c.b / (kRoadTint.b * kRoadGain)});
        }
    }
    return t;
}

}  // namespace

const TextureImage* ProceduralTextures::Texture(const std::string& name) {
    static std::map<std::string, TextureImage> made;
    static std::set<std::string> unknown;
    if (auto it = made.find(name); it != made.end()) return &it->second;
    if (name.rfind("Road/", 0) == 0) return &(made[name] = Road(name));
    if (unknown.insert(name).second)
        Debug::LogWarning("Renderer: no texture named \"" + name + "\"; drawing it untextured");
    return nullptr;
}

SpriteSheet& ProceduralTextures::Sprites() {
    static SpriteSheet sheet;
    return sheet;
}

bool ProceduralTextures::RegisterSprite(const std::string& name, int width, int height,
                                        SpritePainter painter, SpriteBorder border) {
    return Sprites().Register(name, width, height, std::move(painter), border);
}

const TextureImage& ProceduralTextures::SpriteAtlas() {
    return Sprites().Atlas();
}

const SpriteInfo& ProceduralTextures::FindSprite(const std::string& name) {
    return Sprites().Find(name);
}

SpriteRegion ProceduralTextures::Sprite(const std::string& name) {
    return Sprites().Find(name).region;
}

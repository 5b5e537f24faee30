#pragma once
// The textures the game names ("Road/Meadow", sprites such as "UI/ButtonGreen"), painted in code:
// the game ships no image files. Each is RGBA8, made on first request and kept by name.
//
// Road textures are light patterns (lane marks, kerbs, a little grain) that the road material's
// colour tints; sprite names pick a shape (rounded panel, circle) from the interface atlas. An
// unknown texture name is logged once and answers plain white, so a typo costs a look, not a frame.
#include <cstdint>
#include <string>
#include <vector>

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool repeat = false;  // wraps (road) or clamps (sprites)
    float gain = 1.0f;    // what a sample is multiplied by, so that 8 bits can hold brighter texels
};

// Where a sprite's shape sits in the interface atlas, as texture coordinates.
struct SpriteRegion {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

class ProceduralTextures {
public:
    // A texture a material names; null for names that are not painted here (logged once).
    static const TextureImage* Texture(const std::string& name);

    // The interface atlas: a white block, a rounded panel and a circle.
    static const TextureImage& SpriteAtlas();
    // The region of the atlas a sprite name is drawn with (white for an empty name).
    static SpriteRegion Sprite(const std::string& name);
};

#pragma once
// An RGBA8 texture as plain memory, and a sprite's place in the interface atlas.
#include <cstdint>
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

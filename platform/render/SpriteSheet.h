#pragma once
// The interface's sprites by name, painted in code and packed into one atlas.
//
// A sprite is registered with its size in pixels, a painter that fills its canvas, and its
// nine-slice border (the pixels on each side that a sliced image keeps unscaled). The sheet is
// built when it is first asked for a sprite or for its atlas: the sprites are packed in shelves,
// tallest first, each with a gutter repeating its edge pixels (so filtering at a region's edge
// never reads a neighbour), in the smallest atlas that holds them all, from 256 x 256 up to
// 4096 x 4096; the atlas is painted when it is first asked for. A sprite registered after that
// is refused, logged.
//
// Three sprites are built in: the white block (the empty name), "UI/Panel" (a rounded
// rectangle) and "UI/Circle". A name nobody registered draws one of them by what it says
// ("...Button...", "...Bar..." a panel; "...Circle...", "...Knob..." a disc; anything else white,
// logged once).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/SpriteCanvas.h"
#include "platform/render/TextureImage.h"

// Pixels of a sprite's edges that slicing keeps unscaled.
struct SpriteBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
};

// A sprite as images draw it.
struct SpriteInfo {
    SpriteRegion region;
    int width = 1, height = 1;  // pixels
    SpriteBorder border;
};

using SpritePainter = std::function<void(SpriteCanvas&)>;

class SpriteSheet {
public:
    static constexpr int kGutter = 2;
    static constexpr int kMaxAtlas = 4096;

    SpriteSheet();

    // Adds (or, before the sheet is built, replaces) a sprite. False, logged, once the sheet is
    // built, for an empty name, a size outside 1..2048 or a border wider than the sprite.
    bool Register(const std::string& name, int width, int height, SpritePainter painter,
                  SpriteBorder border = {});
    // The sprite of a name, building the sheet if it is not yet.
    const SpriteInfo& Find(const std::string& name);
    // The atlas, built and painted on first use.
    const TextureImage& Atlas();
    bool built() const { return built_; }

private:
    struct Entry {
        std::string name;
        int width = 0, height = 0;
        SpritePainter painter;
        SpriteBorder border;
        int x = 0, y = 0;  // where packing put it
    };
    void Build();
    bool PackInto(int width, int height);
    const SpriteInfo& Fallback(const std::string& name);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, SpriteInfo> sprites_;         // once built
    std::unordered_map<std::string, const SpriteInfo*> guessed_;  // names nobody registered
    TextureImage atlas_;
    bool built_ = false;
    bool painted_ = false;
};

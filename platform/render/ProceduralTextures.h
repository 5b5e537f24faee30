#pragma once
// The textures the game names ("Road/Meadow", sprites such as "UI/ButtonGreen"), painted in code:
// the game ships no image files. Each is RGBA8, made on first request and kept by name.
//
// Road textures are light patterns (lane marks, kerbs, a little grain) that the road material's
// colour tints; sprites are the interface atlas's (SpriteSheet), the built-in shapes and what the
// game registers. An unknown texture name is logged once and answers plain white, so a typo costs a
// look, not a frame.
#include <string>

#include "platform/render/SpriteSheet.h"
#include "platform/render/TextureImage.h"

class ProceduralTextures {
public:
    // A texture a material names; null for names that are not painted here (logged once).
    static const TextureImage* Texture(const std::string& name);

    // Adds a sprite to the interface atlas (see SpriteSheet): `painter` fills its canvas of
    // `width` x `height` pixels when the atlas is painted, `border` is what slicing keeps. Do it
    // before the first frame: once the atlas is built, registering is refused and logged.
    static bool RegisterSprite(const std::string& name, int width, int height,
                               SpritePainter painter, SpriteBorder border = {});
    // The interface atlas, every registered sprite in it, built and painted on first use.
    static const TextureImage& SpriteAtlas();
    // The sprite of a name: its atlas region, size and border.
    static const SpriteInfo& FindSprite(const std::string& name);
    // The region of the atlas a sprite name is drawn with (white for an empty name).
    static SpriteRegion Sprite(const std::string& name);
    // The process's sprite sheet.
    static SpriteSheet& Sprites();
};

#pragma once
// The toon shader's three colours for each instance: main ("_Color"), highlight ("_HColor") and
// shadow ("_SColor"). An instance's property block wins over its material; a colour neither sets
// is derived from the main colour, so a block that sets only "_Color" recolours all three bands
// unless the material has its own highlight or shadow.
#include "platform/math/Color.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/ShaderProperty.h"

class Material;

struct ToonColors {
    Color main;
    Color high;
    Color shadow;
};

// The highlight and shadow a main colour implies.
Color HighlightOf(const Color& main);
Color ShadowOf(const Color& main);

// A material's colours, resolved once for a whole batch.
struct MaterialColors {
    ToonColors colors;
    bool ownHigh = false;    // the material sets "_HColor"
    bool ownShadow = false;  // the material sets "_SColor"
};
MaterialColors ColorsOf(const Material& material);

// One instance's colours: its block's over the material's. Inline: it runs for every instance of
// every frame.
inline ToonColors InstanceColors(const MaterialColors& material,
                                 const MaterialPropertyBlock& block) {
    ToonColors c = material.colors;
    if (block.isEmpty()) return c;
    bool setMain = false, setHigh = false, setShadow = false;
    for (const auto& e : block.colors()) {
        switch (e.id) {
            case ShaderProperty::kColor:
                c.main = e.value;
                setMain = true;
                break;
            case ShaderProperty::kHColor:
                c.high = e.value;
                setHigh = true;
                break;
            case ShaderProperty::kSColor:
                c.shadow = e.value;
                setShadow = true;
                break;
            default:
                break;
        }
    }
    if (setMain) {
        if (!setHigh && !material.ownHigh) c.high = HighlightOf(c.main);
        if (!setShadow && !material.ownShadow) c.shadow = ShadowOf(c.main);
    }
    return c;
}

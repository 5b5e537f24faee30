/*
 * Resolves a material's three toon colours, deriving highlight and shadow from the main colour
 * where the material sets none.
 */
#include "platform/render/InstanceColors.h"

#include "platform/render/Material.h"
#include "platform/render/ShaderProperty.h"

Color HighlightOf(const Color& main) {
    // A channel of 0.2 rises to 0.48; alpha is put back because the lerp lifts it too.
    return Color::Lerp(main, Color::white(), 0.35f).WithAlpha(main.a);
}

Color ShadowOf(const Color& main) {
    return Color(main.r * 0.58f, main.g * 0.6f, main.b * 0.7f, main.a);
}

MaterialColors ColorsOf(const Material& material) {
    MaterialColors m;
    // Asked first because GetColor logs a warning for a missing colour.
    m.colors.main = material.HasColor(ShaderProperty::kColor)
                        ? material.GetColor(ShaderProperty::kColor)
                        : Color::white();
    m.ownHigh = material.HasColor(ShaderProperty::kHColor);
    m.ownShadow = material.HasColor(ShaderProperty::kSColor);
    m.colors.high =
        m.ownHigh ? material.GetColor(ShaderProperty::kHColor) : HighlightOf(m.colors.main);
    m.colors.shadow =
        m.ownShadow ? material.GetColor(ShaderProperty::kSColor) : ShadowOf(m.colors.main);
    return m;
}

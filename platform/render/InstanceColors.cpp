#include "platform/render/InstanceColors.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/ShaderProperty.h"

Color HighlightOf(const Color& main) {
    return Color::Lerp(main, Color::white(), 0.35f).WithAlpha(main.a);
}

Color ShadowOf(const Color& main) {
    return Color(main.r * 0.58f, main.g * 0.6f, main.b * 0.7f, main.a);
}

MaterialColors ColorsOf(const Material& material) {
    MaterialColors m;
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

ToonColors InstanceColors(const MaterialColors& material, const MaterialPropertyBlock& block) {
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

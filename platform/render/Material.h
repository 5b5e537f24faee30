#pragma once
// A shader by name and the values of its named properties.
//
// Materials are assets shared by many renderers (hold them by std::shared_ptr): every road piece
// shares the road material, every stickman the stickman material. Copying a material makes an
// independent one (a new identity, so it batches on its own); assigning one material's contents
// to another keeps the target's identity. The stickman shader reads the colours "_Color" (main),
// "_HColor" (highlight) and "_SColor" (shadow); textures are named, as the backend's texture
// store knows them. Reading a property the material lacks logs a warning and answers a neutral
// default, never garbage.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/RenderWorld.h"

class Material {
public:
    static constexpr std::string_view kDefaultShader = "Stickfolk/Toon";
    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    // Starts with a white "_Color".
    explicit Material(std::string shader = std::string(kDefaultShader),
                      std::string name = "Material");

    uint64_t id() const { return id_.value(); }
    // Changes with every edit, so a backend re-reads a material only when it changed.
    uint64_t version() const { return version_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);

    // "_Color".
    Color color() const { return GetColor(kMainColor); }
    void SetColor(const Color& value) { SetColor(kMainColor, value); }

    // White, with a warning, when the material has no such colour.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    bool HasColor(std::string_view name) const { return colors_.Find(name) != nullptr; }

    // 0, with a warning, when the material has no such float.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);

    struct Texture {
        std::string texture;  // the texture's name; empty: none
        Vector2 scale{1.0f};
        Vector2 offset{0.0f};
        friend bool operator==(const Texture&, const Texture&) = default;
    };
    // "_MainTex"; empty when there is none.
    const std::string& mainTexture() const;
    void SetMainTexture(std::string texture) { SetTexture(kMainTexture, std::move(texture)); }
    // The texture's name, or empty (no warning: an untextured material is normal).
    const std::string& GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::string texture);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);

    // Any property of that name: colour, float or texture.
    bool HasProperty(std::string_view name) const;

    // Opaque geometry draws at 2000, transparent at 3000; lower first.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);
    bool enableInstancing() const { return enableInstancing_; }
    void SetEnableInstancing(bool enable);

    // Every property, for a backend that uploads them.
    const std::vector<detail::NamedValues<Color>::Entry>& colors() const {
        return colors_.entries();
    }
    const std::vector<detail::NamedValues<float>::Entry>& floats() const {
        return floats_.entries();
    }
    const std::vector<detail::NamedValues<Texture>::Entry>& textures() const {
        return textures_.entries();
    }

private:
    void Touch() { version_ = detail::AssetId::Next(); }
    // Changes one texture slot (made when missing) and marks the material changed.
    void EditTexture(std::string_view name, const std::function<void(Texture&)>& edit);

    detail::AssetId id_;
    uint64_t version_ = detail::AssetId::Next();
    std::string shader_;
    std::string name_;
    detail::NamedValues<Color> colors_;
    detail::NamedValues<float> floats_;
    detail::NamedValues<Texture> textures_;
    int renderQueue_ = 2000;
    bool enableInstancing_ = true;
};

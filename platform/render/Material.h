#pragma once
// A shader by name and the values of its named properties.
//
// Materials are assets shared by many renderers (hold them by std::shared_ptr): every road piece
// shares the road material, every stickman the stickman material. Copying a material makes an
// independent one (a new identity, so it batches on its own); assigning one material's contents
// to another keeps the target's identity. The stickman shader reads the colours "_Color" (main),
// "_HColor" (highlight) and "_SColor" (shadow); textures are named, as ProceduralTextures
// knows them. Properties are kept by id (ShaderProperty); the calls taking a name intern it
// and go on by id. Reading a property the material lacks logs a warning and answers a neutral
// default, never garbage.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderProperty.h"

class Material {
public:
    static constexpr std::string_view kDefaultShader = "Stickfolk/Toon";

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
    Color color() const { return GetColor(ShaderProperty::kColor); }
    void SetColor(const Color& value) { SetColor(ShaderProperty::kColor, value); }

    // White, with a warning, when the material has no such colour.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Id(name)); }
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value) { SetColor(Id(name), value); }
    bool HasColor(int id) const { return colors_.Find(id) != nullptr; }
    bool HasColor(std::string_view name) const { return HasColor(Id(name)); }

    // 0, with a warning, when the material has no such float.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Id(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Id(name), value); }

    struct Texture {
        std::string texture;  // the texture's name; empty: none
        Vector2 scale{1.0f};
        Vector2 offset{0.0f};
        friend bool operator==(const Texture&, const Texture&) = default;
    };
    // "_MainTex"; empty when there is none.
    const std::string& mainTexture() const { return GetTexture(ShaderProperty::kMainTex); }
    void SetMainTexture(std::string texture) {
        SetTexture(ShaderProperty::kMainTex, std::move(texture));
    }
    // The texture's name, or empty (no warning: an untextured material is normal).
    const std::string& GetTexture(int id) const;
    const std::string& GetTexture(std::string_view name) const { return GetTexture(Id(name)); }
    void SetTexture(int id, std::string texture);
    void SetTexture(std::string_view name, std::string texture) {
        SetTexture(Id(name), std::move(texture));
    }
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(Id(name)); }
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureScale(std::string_view name, Vector2 scale) { SetTextureScale(Id(name), scale); }
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Id(name)); }
    void SetTextureOffset(int id, Vector2 offset);
    void SetTextureOffset(std::string_view name, Vector2 offset) {
        SetTextureOffset(Id(name), offset);
    }
    // The main texture's slot (name, scale and offset), or null when there is none.
    const Texture* mainTextureSlot() const { return textures_.Find(ShaderProperty::kMainTex); }

    // Any property of that id or name: colour, float or texture.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(Id(name)); }

    // Opaque geometry draws at 2000, transparent from kTransparentQueue on; lower first.
    static constexpr int kTransparentQueue = 3000;
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);
    bool enableInstancing() const { return enableInstancing_; }
    void SetEnableInstancing(bool enable);

    // Every property, for a backend that uploads them.
    const std::vector<detail::PropertyValues<Color>::Entry>& colors() const {
        return colors_.entries();
    }
    const std::vector<detail::PropertyValues<float>::Entry>& floats() const {
        return floats_.entries();
    }
    const std::vector<detail::PropertyValues<Texture>::Entry>& textures() const {
        return textures_.entries();
    }

private:
    static int Id(std::string_view name) { return ShaderProperty::PropertyToID(name); }
    void Touch() { version_ = detail::AssetId::Next(); }
    // Changes one texture slot (made when missing) and marks the material changed.
    void EditTexture(int id, const std::function<void(Texture&)>& edit);

    detail::AssetId id_;
    uint64_t version_ = detail::AssetId::Next();
    std::string shader_;
    std::string name_;
    detail::PropertyValues<Color> colors_;
    detail::PropertyValues<float> floats_;
    detail::PropertyValues<Texture> textures_;
    int renderQueue_ = 2000;
    bool enableInstancing_ = true;
};

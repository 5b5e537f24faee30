#include "platform/render/Material.h"

#include "platform/core/Debug.h"

namespace {

const std::string kNoTexture;

}  // namespace

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
    colors_.Set(kMainColor, Color::white());
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    Touch();
}

Color Material::GetColor(std::string_view name) const {
    if (const Color* c = colors_.Find(name)) return *c;
    Debug::LogWarning("Material '" + name_ + "' has no colour '" + std::string(name) +
                      "'; using white");
    return Color::white();
}

void Material::SetColor(std::string_view name, const Color& value) {
    colors_.Set(name, value);
    Touch();
}

float Material::GetFloat(std::string_view name) const {
    if (const float* f = floats_.Find(name)) return *f;
    Debug::LogWarning("Material '" + name_ + "' has no float '" + std::string(name) + "'; using 0");
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    floats_.Set(name, value);
    Touch();
}

const std::string& Material::mainTexture() const {
    return GetTexture(kMainTexture);
}

const std::string& Material::GetTexture(std::string_view name) const {
    const Texture* t = textures_.Find(name);
    return t != nullptr ? t->texture : kNoTexture;
}

void Material::EditTexture(std::string_view name, const std::function<void(Texture&)>& edit) {
    const Texture* current = textures_.Find(name);
    Texture t = current != nullptr ? *current : Texture{};
    edit(t);
    textures_.Set(name, t);
    Touch();
}

void Material::SetTexture(std::string_view name, std::string texture) {
    EditTexture(name, [&](Texture& t) { t.texture = std::move(texture); });
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Texture* t = textures_.Find(name);
    return t != nullptr ? t->scale : Vector2(1.0f);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    EditTexture(name, [&](Texture& t) { t.scale = scale; });
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Texture* t = textures_.Find(name);
    return t != nullptr ? t->offset : Vector2(0.0f);
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    EditTexture(name, [&](Texture& t) { t.offset = offset; });
}

bool Material::HasProperty(std::string_view name) const {
    return colors_.Find(name) != nullptr || floats_.Find(name) != nullptr ||
           textures_.Find(name) != nullptr;
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    Touch();
}

void Material::SetEnableInstancing(bool enable) {
    enableInstancing_ = enable;
    Touch();
}

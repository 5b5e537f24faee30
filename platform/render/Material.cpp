/*
 * Stores a shader name and the values of its properties in three lists by id: colours, floats and
 * texture slots. The setters here end in Touch, which takes a new version number even if the value
 * is the same as before. A missing colour or float is logged when read, a missing texture slot is
 * not.
 */
#include "platform/render/Material.h"

#include "platform/core/Debug.h"

namespace {

// GetTexture returns a reference, so its empty answer has to outlive the call.
const std::string kNoTexture;

}  // namespace

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
    colors_.Set(ShaderProperty::kColor, Color::white());
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    Touch();
}

Color Material::GetColor(int id) const {
    if (const Color* c = colors_.Find(id)) return *c;
    Debug::LogWarning("Material '" + name_ + "' has no colour '" + ShaderProperty::NameOf(id) +
                      "'; using white");
    return Color::white();
}

void Material::SetColor(int id, const Color& value) {
    colors_.Set(id, value);
    Touch();
}

float Material::GetFloat(int id) const {
    if (const float* f = floats_.Find(id)) return *f;
    Debug::LogWarning("Material '" + name_ + "' has no float '" + ShaderProperty::NameOf(id) +
                      "'; using 0");
    return 0.0f;
}

void Material::SetFloat(int id, float value) {
    floats_.Set(id, value);
    Touch();
}

const std::string& Material::GetTexture(int id) const {
    const Texture* t = textures_.Find(id);
    // The reference points into the slot itself, so a later texture edit on this material can
    // change or invalidate it.
    return t != nullptr ? t->texture : kNoTexture;
}

void Material::EditTexture(int id, const std::function<void(Texture&)>& edit) {
    const Texture* current = textures_.Find(id);
    // Edits a copy, then stores it whole. A missing slot starts from the defaults, so setting only
    // an offset leaves the scale at 1 and the texture name empty.
    Texture t = current != nullptr ? *current : Texture{};
    edit(t);
    textures_.Set(id, t);
    Touch();
}

void Material::SetTexture(int id, std::string texture) {
    EditTexture(id, [&](Texture& t) { t.texture = std::move(texture); });
}

Vector2 Material::GetTextureScale(int id) const {
    const Texture* t = textures_.Find(id);
    return t != nullptr ? t->scale : Vector2(1.0f);
}

void Material::SetTextureScale(int id, Vector2 scale) {
    EditTexture(id, [&](Texture& t) { t.scale = scale; });
}

Vector2 Material::GetTextureOffset(int id) const {
    const Texture* t = textures_.Find(id);
    return t != nullptr ? t->offset : Vector2(0.0f);
}

void Material::SetTextureOffset(int id, Vector2 offset) {
    EditTexture(id, [&](Texture& t) { t.offset = offset; });
}

bool Material::HasProperty(int id) const {
    // A slot made by setting only a scale or offset counts too, though it names no texture.
    return colors_.Find(id) != nullptr || floats_.Find(id) != nullptr ||
           textures_.Find(id) != nullptr;
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    Touch();
}

void Material::SetEnableInstancing(bool enable) {
    enableInstancing_ = enable;
    Touch();
}

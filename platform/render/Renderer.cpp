/*
 * Keeps a renderer's material slots beside a parallel list of flags that say which slots hold a
 * copy made here. The shared setters clear flags, while material() and materials() copy a shared
 * slot once and flag it. Colour lookups ask the property block before the material, bounds come
 * from the mesh the subclass reports, and enabling or disabling enters or leaves the render
 * registry.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Transform.h"

// The ownership flags stay empty, so the clone treats its slots as shared and copies before
// changing one; slot_ stays unregistered until OnEnable.
Renderer::Renderer(const Renderer& other)
    : Component(other), materials_(other.materials_), block_(other.block_) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        ownsMaterial_.assign(1, false);
    } else {
        materials_.front() = std::move(material);
        // The flags can be shorter than the slots, as they are in a clone, so they are sized
        // before front() is touched.
        ownsMaterial_.resize(materials_.size(), false);
        ownsMaterial_.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsMaterial_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || materials_.front() == nullptr) return nullptr;
    ownsMaterial_.resize(materials_.size(), false);
    if (!ownsMaterial_.front()) {
        materials_.front() = std::make_shared<Material>(*materials_.front());
        // A clone of a renderer already holding "Red (Instance)" ends up with "Red (Instance)
        // (Instance)".
        materials_.front()->SetName(materials_.front()->name() + " (Instance)");
        ownsMaterial_.front() = true;
    }
    return materials_.front();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    ownsMaterial_.resize(materials_.size(), false);
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] == nullptr || ownsMaterial_[i]) continue;
        materials_[i] = std::make_shared<Material>(*materials_[i]);
        materials_[i]->SetName(materials_[i]->name() + " (Instance)");
        ownsMaterial_[i] = true;
    }
    return materials_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
}

Color Renderer::DrawnColor(std::string_view name, int index) const {
    // The block wins before index is checked, so an override is returned even for a slot that does
    // not exist.
    if (block_.HasColor(name)) return block_.GetColor(name);
    if (index < 0 || index >= materialCount()) return Color::clear();
    const Material* m = materials_[static_cast<size_t>(index)].get();
    return m != nullptr && m->HasColor(name) ? m->GetColor(name) : Color::clear();
}

Bounds Renderer::localBounds() const {
    const Mesh* mesh = drawnMesh();
    return mesh != nullptr ? mesh->bounds() : Bounds();
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (mesh == nullptr) return Bounds(transform()->position(), Vector3(0.0f));
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void Renderer::OnEnable() {
    detail::RenderRegistry::Add(this, slot_);
}

void Renderer::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
}

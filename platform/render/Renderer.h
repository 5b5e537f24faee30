#pragma once
// The part of an object that is drawn: its materials and its per-renderer property block.
//
// Materials are shared (sharedMaterial); material() gives the renderer a copy of its own on
// first use, as the common engines do, so that changing it leaves every other renderer alone.
// A renderer is known to the render world while it is active and enabled. A copy made by
// Instantiate shares the original's materials (its own copies too, until it asks for its own)
// and takes a copy of its property block.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"

class Renderer : public Component {
public:
    ~Renderer() override = default;

    // The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // The renderer's own copy of its first material, made on the first call (null without a
    // material). Tween it or change it without touching the shared one.
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();

    // Takes a copy of `block`; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies this renderer's overrides into `dest` (empty when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& dest) const { dest = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    // The colour the renderer draws under `name` with material slot `index`: the block's override,
    // else the material's; clear when neither has it.
    Color DrawnColor(std::string_view name, int index = 0) const;

    // The mesh drawn, or null.
    virtual const Mesh* drawnMesh() const = 0;
    // The mesh's bounds in local space (empty without a mesh).
    Bounds localBounds() const;
    // The world-space box around the drawn mesh.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    friend class RenderWorld;
    friend class detail::RenderRegistry;

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownsMaterial_;  // material(): slot i is this renderer's own copy
    MaterialPropertyBlock block_;
    detail::ServiceSlot slot_;
};

#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's materials; material
// slot i draws sub-mesh i (the last sub-mesh when there are more materials than sub-meshes).
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) {
        SetSharedMaterial(std::move(material));
    }

    const Mesh* drawnMesh() const override;
    MeshFilter* meshFilter() const;

private:
    mutable Ref<MeshFilter> filter_;  // found on first use; a clone's points at the clone's own
};

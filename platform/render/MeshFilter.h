#pragma once
// Which mesh an object shows; its MeshRenderer draws it. Swapping the mesh is one shared-pointer
// assignment, which is what the stickmen's frame-by-frame animation costs.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

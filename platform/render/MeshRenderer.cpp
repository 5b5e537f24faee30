/*
 * Finds the mesh to draw through a cached handle to the object's MeshFilter; a failed search is
 * repeated on the next call, so a filter added later is found.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* filter = filter_.Get();
    if (filter == nullptr && gameObject() != nullptr) {
        filter = gameObject()->GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter;
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = meshFilter();
    return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

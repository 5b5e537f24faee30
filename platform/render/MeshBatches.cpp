/*
 * Turns the batches a camera sees into two flat lists of the frame: the batches, and the instances
 * they refer to by range. BatchOf fills in what a batch's instances share, and AppendMeshBatches
 * adds those instances straight after it, so a batch's range is contiguous.
 */
#include "platform/render/MeshBatches.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/InstanceColors.h"
#include "platform/render/Material.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace {

MeshBatch BatchOf(const RenderBatch& batch, int firstInstance) {
    const Material& material = *batch.material;
    MeshBatch b;
    b.mesh = batch.mesh;
    b.subMesh = batch.subMesh;
    b.material = batch.material;
    b.transparent = material.renderQueue() >= Material::kTransparentQueue;
    // Without a named main texture the batch keeps MeshBatch's default texture and uv transform.
    if (const Material::Texture* slot = material.mainTextureSlot();
        slot != nullptr && !slot->texture.empty()) {
        b.texture = ProceduralTextures::Texture(slot->texture);
        b.uvTransform[0] = slot->scale.x;
        b.uvTransform[1] = slot->scale.y;
        b.uvTransform[2] = slot->offset.x;
        b.uvTransform[3] = slot->offset.y;
    }
    b.firstInstance = firstInstance;
    b.instanceCount = static_cast<int>(batch.instances.size());
    return b;
}

}  // namespace

void AppendMeshBatches(const Camera& camera, FrameDescription& frame) {
    // Batches already in the frame keep their places; the partition at the end starts from here.
    const size_t first = frame.batches.size();
    RenderWorld::ForEachBatch(&camera, [&](const RenderBatch& batch) {
        // The start index is read before the instances are added: with 10 in the frame, a batch of
        // 3 takes 10 to 12.
        frame.batches.push_back(BatchOf(batch, static_cast<int>(frame.instances.size())));
        // The material's colours once per batch; instances override them from their blocks.
        const MaterialColors colors = ColorsOf(*batch.material);
        for (const Renderer* renderer : batch.instances) {
            InstanceData d;
            const Matrix4x4& w = renderer->transform()->localToWorldMatrix();
            for (int row = 0; row < 3; ++row) {
                // The matrix is indexed by column first, so w[3] holds the translation, which
                // lands in the fourth entry of the rows.
                d.rows[row][0] = w[0][row];
                d.rows[row][1] = w[1][row];
                d.rows[row][2] = w[2][row];
                d.rows[row][3] = w[3][row];
            }
            const ToonColors c = InstanceColors(colors, renderer->propertyBlock());
            d.main = c.main;
            d.high = c.high;
            d.shadow = c.shadow;
            frame.instances.push_back(d);
        }
    });
    // Instances need not move, as batches hold their ranges: opaque A, transparent B, opaque C
    // become A, C, B.
    std::stable_partition(frame.batches.begin() + static_cast<std::ptrdiff_t>(first),
                          frame.batches.end(), [](const MeshBatch& b) { return !b.transparent; });
}

#pragma once
// The batching stage of a frame: what a camera sees of the render world, as instanced batches.
#include "platform/render/FrameDescription.h"

class Camera;

// Appends to `frame` one batch for each (mesh, sub-mesh, material) that `camera` sees, and every
// batch's instances: transform rows and colours (see InstanceColors). Batches keep the render
// world's order, except that opaque ones come before transparent ones.
void AppendMeshBatches(const Camera& camera, FrameDescription& frame);

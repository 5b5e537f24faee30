/*
 * Fills a frame description with the scene's light and fog, then with one pass per camera in depth
 * order. The passes share the frame's batch and quad arrays, and each records the range it added
 * as a first index and a count. The ranges are right only if the sizes are read immediately before
 * and after the appending calls.
 */
#include "platform/render/WorldPreparer.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBatches.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldQuads.h"

namespace {

// The sun: the first directional light, else one from above, behind the camera's left.
FrameLight LightOfScene() {
    FrameLight light;
    light.direction = glm::normalize(Vector3(0.35f, -0.85f, 0.4f));
    light.color = Vector3(1.0f);
    for (const Light* l : RenderWorld::lights()) {
        if (l->type() != LightType::Directional) continue;
        light.direction = glm::normalize(l->direction());
        const Color c = l->color() * l->intensity();
        light.color = Vector3(c.r, c.g, c.b);
        // Only the first directional light counts; further ones are ignored.
        break;
    }
    const Color ambient = RenderSettings::ambientLight() * RenderSettings::ambientIntensity();
    light.ambient = Vector3(ambient.r, ambient.g, ambient.b) * 0.15f;
    return light;
}

FrameFog FogOfScene() {
    FrameFog fog;
    // Mode 0 means no fog; the colour and distances are filled in either way.
    fog.mode = RenderSettings::fog() ? static_cast<int>(RenderSettings::fogMode()) : 0;
    fog.color = RenderSettings::fogColor();
    fog.start = RenderSettings::fogStartDistance();
    fog.end = RenderSettings::fogEndDistance();
    fog.density = RenderSettings::fogDensity();
    return fog;
}

CameraPass PassOf(const Camera& camera) {
    CameraPass pass;
    const Rect r = camera.pixelRect();
    pass.viewport[0] = static_cast<int>(std::lround(r.x));
    pass.viewport[1] = static_cast<int>(std::lround(r.y));
    pass.viewport[2] = static_cast<int>(std::lround(r.width));
    pass.viewport[3] = static_cast<int>(std::lround(r.height));
    pass.clear = camera.clearFlags();
    // A skybox clear uses the one sky colour of the render settings instead of the camera's own
    // background.
    pass.background = camera.clearFlags() == CameraClearFlags::Skybox
                          ? RenderSettings::skyboxColor()
                          : camera.backgroundColor();
    // Applied right to left: world to camera, then projection.
    pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass.position = camera.transform()->position();
    return pass;
}

}  // namespace

void WorldPreparer::Prepare(FrameDescription& frame, const GlyphSource* font) {
    frame.Clear();
    frame.light = LightOfScene();
    frame.fog = FogOfScene();
    for (const Camera* camera : RenderWorld::CamerasByDepth()) {
        CameraPass pass = PassOf(*camera);
        pass.firstBatch = frame.batches.size();
        AppendMeshBatches(*camera, frame);
        pass.batchCount = frame.batches.size() - pass.firstBatch;
        pass.firstQuadVertex = frame.quads.size();
        // Without a font the texts are left out, but particles are still added.
        if (font != nullptr) AppendWorldTexts(*camera, *font, layout_, frame.quads);
        AppendParticles(*camera, frame.quads);
        // Texts and particles share one range: if the array grows from 240 to 600 vertices, the
        // pass starts at 240 and counts 360.
        pass.quadVertexCount = frame.quads.size() - pass.firstQuadVertex;
        // The pass is stored only now, once both its counts are known.
        frame.passes.push_back(pass);
    }
    // Vertices appended from here on belong to the interface, so this must follow the last camera.
    frame.interfaceFirstVertex = frame.quads.size();
}

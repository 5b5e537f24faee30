#pragma once
// What one frame draws, as plain CPU data: made by the preparation stages (WorldPreparer for the
// world, InterfacePreparer for the interface) from the engine's objects, then uploaded and drawn
// as it is by a backend, which adds nothing but its GPU resources. Its buffers are kept from
// frame to frame, so a warm frame allocates nothing.
//
// The layout of an instance and of a quad vertex is what the window backend's shaders read:
//   InstanceData: the first three rows of the local-to-world matrix, then the main, highlight and
//                 shadow colours, 24 floats;
//   QuadVertex:   position, atlas coordinates, colour and how the quad's pixels are made (as a
//                 float), 10 floats. Quads come as two triangles, six vertices each.
#include <cstddef>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Camera.h"

class Material;
class Mesh;
struct TextureImage;

struct InstanceData {
    float rows[3][4];
    Color main;
    Color high;
    Color shadow;
};
static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(InstanceData) == 24 * sizeof(float));

// How a quad's pixels are made: the sprite atlas sampled and tinted, a glyph's coverage from the
// font atlas in the vertex colour, or a soft round particle.
enum class QuadMode { Sprite = 0, Glyph = 1, Particle = 2 };

struct QuadVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float mode;  // a QuadMode
};
static_assert(sizeof(QuadVertex) == 10 * sizeof(float));

// One instanced draw of a mesh's sub-mesh: the instances firstInstance .. + instanceCount.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;     // shared by the instances; their colours start from it
    const TextureImage* texture = nullptr;  // the main texture; null: plain white
    float uvTransform[4] = {1.0f, 1.0f, 0.0f, 0.0f};  // scale u, v, then offset u, v
    bool transparent = false;  // from Material::kTransparentQueue on: blended, after the opaque
    int firstInstance = 0;
    int instanceCount = 0;
};

// One camera's share of the frame: its batches (opaque first, then transparent ones) and its
// world quads (texts, then particles), as ranges of the frame's lists.
struct CameraPass {
    int viewport[4] = {0, 0, 0, 0};  // x, y, width, height in pixels from the bottom-left
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;  // the sky's colour for Skybox, else the camera's background
    Matrix4x4 viewProjection{1.0f};
    Vector3 position{0.0f};
    size_t firstBatch = 0, batchCount = 0;
    size_t firstQuadVertex = 0, quadVertexCount = 0;
};

// The sun the toon shader lights by, and the ambient term it adds.
struct FrameLight {
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Vector3 color{1.0f};
    Vector3 ambient{0.0f};
};

struct FrameFog {
    int mode = 0;  // 0 none, else a FogMode
    Color color;
    float start = 0.0f, end = 0.0f, density = 0.0f;
};

struct FrameDescription {
    FrameLight light;
    FrameFog fog;
    std::vector<CameraPass> passes;  // in drawing order
    std::vector<MeshBatch> batches;
    std::vector<InstanceData> instances;
    std::vector<QuadVertex> quads;  // every pass's world quads, then the interface's
    size_t interfaceFirstVertex = 0;
    Vector2 interfaceSize{1.0f};  // the screen, in the interface's pixels (from the bottom-left)

    size_t interfaceVertexCount() const { return quads.size() - interfaceFirstVertex; }
    // Empties the lists, keeping their storage.
    void Clear() {
        passes.clear();
        batches.clear();
        instances.clear();
        quads.clear();
        interfaceFirstVertex = 0;
    }
};

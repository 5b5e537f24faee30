#pragma once
// Draws what the render world and the interface hold with OpenGL ES 3 (or desktop GL 3.3 core).
//
// A frame is prepared, then submitted. Preparing is the engine's (WorldPreparer in
// platform/render, InterfacePreparer in platform/ui): plain CPU code that walks the engine's
// objects into a FrameDescription, the instanced batches and their per-instance data, the world
// quads and the interface's vertex list. This renderer keeps what is GL: the shaders, the GPU
// copies of meshes, textures and the font atlas, the streamed instance and quad buffers, and the
// calls that upload the description and draw it. Meshes and textures are uploaded when first
// seen or changed (by their version stamps) and dropped after a while unseen. Preparing makes no
// GL call, so its duration is the CPU cost of a frame before the GPU is involved.
//
// The toon shader lights with the scene's first directional light (a default sun when there is
// none) in three bands: shadow colour, main colour and highlight colour, then applies the scene's
// fog. A material without "_HColor" or "_SColor" gets colours derived from its main colour.
#include <cstdint>
#include <memory>

struct RendererStats {
    int drawCalls = 0;                // GL draw calls of the frame, interface included
    int instances = 0;                // mesh instances drawn
    int batches = 0;                  // instanced mesh draws
    long long triangles = 0;          // mesh triangles drawn, over all instances
    double prepareMs = 0.0;           // CPU time of the prepare pass
    double interfacePrepareMs = 0.0;  // the interface preparer's share of prepareMs
    double submitMs = 0.0;            // CPU time of the GL calls (the driver's work included)
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current context with its entry points loaded. `gles`: shaders for ES 3.0, else
    // for GL 3.3 core. False, with the reason logged, when the shaders do not build.
    bool Init(bool gles);
    // Frees the GL objects; the context must still be current.
    void Shutdown();

    // Draws one frame into the default framebuffer of `width` x `height` pixels.
    void RenderFrame(int width, int height);
    const RendererStats& lastFrame() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RendererStats stats_;
};

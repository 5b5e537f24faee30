#pragma once
// Prepares the world's part of a frame on the CPU, ready for a backend to upload and draw: the
// sun, the ambient light and the fog, then for every enabled camera by depth a pass with its
// instanced mesh batches (MeshBatches) and its world quads, texts then particles (WorldQuads).
// The interface comes after it (platform/ui/InterfacePreparer). Makes no GPU call and needs no
// window, so headless tests prepare frames as the window backend does.
#include "platform/render/FrameDescription.h"
#include "platform/render/TextLayout.h"

class GlyphSource;

class WorldPreparer {
public:
    // Empties `frame` and fills in the world. `font` lays out the world's texts; null draws none.
    void Prepare(FrameDescription& frame, const GlyphSource* font);

private:
    TextLayout layout_;  // reused from text to text and frame to frame
};

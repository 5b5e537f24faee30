#pragma once
// Prepares the interface's part of a frame on the CPU: every canvas laid out (UiLayout), then its
// graphics bottom first as one vertex list in screen pixels from the bottom-left, drawn in that
// order over the world. Images bring their sprite's atlas region and their fill (ImageGeometry);
// texts are laid out inside their rectangle by their alignment, at fontSize pixels per em of
// canvas units, scaled and turned with the rectangle. A graphic whose colour, times the alpha of
// the canvas groups above it, is fully clear draws nothing.
#include <vector>

#include "platform/render/FrameDescription.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UiLayout.h"

class GlyphSource;
class RectTransform;
class Text;

class InterfacePreparer {
public:
    // Appends the interface to `frame`, after its world part. `font` lays out the texts; null
    // draws none.
    void Prepare(FrameDescription& frame, const GlyphSource* font);

private:
    void AppendText(const Text& text, const RectTransform& rect, const Vector3 corners[4],
                    const GlyphSource& font, const Color& color, std::vector<QuadVertex>& out);

    std::vector<UiLayout::DrawItem> items_;  // reused from frame to frame
    TextLayout layout_;
};

#pragma once
// Prepares the interface's part of a frame on the CPU: every canvas laid out (UiLayout), then its
// graphics bottom first as one vertex list in screen pixels from the bottom-left, drawn in that
// order over the world. Images bring their sprite's atlas region and their fill (ImageGeometry);
// texts are laid out inside their rectangle by their alignment, at fontSize pixels per em of
// canvas units, scaled and turned with the rectangle. An outlined text's glyphs are drawn first
// twelve times round themselves (the outline); a shadowed one's before that once at the shadow's
// offset, or when outlined the outline's twelve times there, each copy of an alpha such that the
// four that overlap where the shadow shows give the shadow's (an opaque shadow is exact). A graphic
// whose colour, times the alpha of the canvas groups above it, is fully clear draws nothing.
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
    void AppendText(const Text& text, const Rect& local, const Vector3 corners[4],
                    const GlyphSource& font, const Color& color, std::vector<QuadVertex>& out);

    // One text's glyph quads as placed on the screen, drawn again at an offset.
    void PushPlaced(std::vector<QuadVertex>& out, Vector3 offset, const Color& color) const;

    std::vector<UiLayout::DrawItem> items_;  // reused from frame to frame
    TextLayout layout_;
    std::vector<Vector3> placed_;  // four corners a glyph, reused from text to text
};

#pragma once
// Draws the UI draw lists with GL over the 3D scene: images (simple, nine-sliced, tiled, filled
// horizontally, vertically or radially, aspect kept when asked), raw images, texts rendered through
// the TrueType rasterizer, shadow and outline effects, per-corner colours (tints, canvas-group alpha,
// gradients) and the clip rectangles of scroll-view masks as scissor rectangles.

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

#include <vector>

namespace engine::gl {

class GlResources;

class UIRenderer {
public:
    explicit UIRenderer(GlResources& resources) : res_(resources) {}

    /// Screen-space canvases (overlay and camera), in list order, over a width x height target.
    void RenderScreen(const std::vector<CanvasDrawList>& lists, int width, int height);
    /// World-space canvases seen through a camera.
    void RenderWorld(const std::vector<CanvasDrawList>& lists, const Matrix4x4& viewProjection);

    /// Starts a frame's count of drawn items (world and screen canvases together).
    void BeginFrame() { drawn_ = 0; }
    int DrawnItems() const { return drawn_; }

private:
    void DrawList(const CanvasDrawList& list, bool world);
    void DrawItem(const UIDrawItem& item, float pixelsPerUnit, bool world);
    void SetClip(bool clipped, const Rect& clip);
    void Flush();

    GlResources& res_;
    unsigned texture_ = 0;
    bool clipped_ = false;
    Rect clip_;
    int drawn_ = 0;
};

} // namespace engine::gl

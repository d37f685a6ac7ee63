#pragma once
// Draws the 3D presentation data with GL: every enabled camera by depth, each clearing as it asks
// (sky colour or gradient, solid colour, depth only, nothing), then the opaque renderers, then the
// transparent ones from far to near. Meshes (primitive and authored) use the lit program (one main
// light, up to four point lights, ambient, fog); skinned renderers draw their mesh with blend shapes
// applied and their bones as tapered strands; particles are camera-facing quads, lines are ribbons,
// 3D texts and sprites are textured quads.
//
// A skybox material gives the sky: "_TopColor" and "_BottomColor" (or "_SkyColor" and
// "_HorizonColor") for a vertical gradient, or "_Color"/"_Tint" for a single colour.

#include "engine/core/Math.h"

#include <functional>

namespace engine {
class Camera;
}

namespace engine::gl {

class GlResources;

class SceneRenderer {
public:
    explicit SceneRenderer(GlResources& resources) : res_(resources) {}

    /// Draws every camera that has a target texture into its render target (before the screen, so the
    /// UI can show the targets), then binds `screenFramebuffer` again.
    void RenderTargets(unsigned screenFramebuffer);

    /// Draws every camera without a target texture into the bound framebuffer of width x height
    /// pixels. After each camera's scene, `afterCamera` may draw more with that camera's view-projection
    /// (world-space UI).
    void Render(int width, int height,
                const std::function<void(const Camera&, const Matrix4x4& viewProjection)>& afterCamera = {});

    /// Objects drawn by the last Render (for the benchmark and tests).
    int DrawnObjects() const { return drawn_; }

private:
    void RenderCamera(const Camera& camera, int width, int height,
                      const std::function<void(const Camera&, const Matrix4x4&)>& afterCamera);

    GlResources& res_;
    int drawn_ = 0;
};

} // namespace engine::gl

#pragma once
// Camera: how the scene is seen. Perspective (vertical field of view) or orthographic (half the view
// height in world units), clip planes, what is cleared, which layers are drawn, and where on the screen
// it draws (a normalised viewport rectangle over the current screen size, see RenderSystem, or over its
// target texture when it has one).
//
// A camera with a target texture draws into that texture instead of the screen: a named render target
// of a fixed pixel size that a RawImage of the same name shows in the UI (a 3D preview inside a popup).
//
// Conversions follow the usual screen conventions: screen points are pixels from the bottom-left, with z
// the distance in world units in front of the camera; viewport points are 0..1 over the camera's rect.
// The camera looks along its transform's forward (+Z); its scale is ignored.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

#include <string>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    /// The first enabled camera (on an active object) tagged "MainCamera", by enabling order; null when
    /// there is none.
    static Camera* Main();
    /// Every enabled camera on an active object, by enabling order.
    static std::vector<Camera*> AllCameras();

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    /// Vertical, in degrees; clamped to [0.00001, 179].
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    /// Bit per layer; -1 (all) by default.
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    /// Draw order among cameras (lower first).
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    /// The render target this camera draws into instead of the screen; empty: the screen.
    const std::string& TargetTexture() const { return targetTexture_; }
    /// Names the target; sizes are clamped to 1..4096 pixels. An empty name draws to the screen again.
    void SetTargetTexture(std::string name, int width, int height);
    void SetTargetTextureName(std::string name) { targetTexture_ = std::move(name); }
    int TargetWidth() const { return targetWidth_; }
    int TargetHeight() const { return targetHeight_; }
    void SetTargetWidth(int width);
    void SetTargetHeight(int height);

    /// Normalised viewport rectangle (0,0,1,1 = the whole screen).
    Rect GetRect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    /// The viewport in pixels of the current screen, or of the target texture.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the pixel rectangle, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// From the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    /// World to camera space (+Z forward, no scale).
    Matrix4x4 WorldToCameraMatrix() const;
    /// Camera space to clip space (x, y in -1..1; z from -1 at the near plane to 1 at the far plane).
    Matrix4x4 ProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Camera-space point to viewport (x, y in 0..1, z = depth).
    Vector3 CameraToViewport(Vector3 p) const;
    Vector3 ViewportToCamera(Vector3 v) const;
    Vector2 HalfExtentsAtDepth(float depth) const;

    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.30f, 0.47f, 0};
    int cullingMask_ = -1;
    float depth_ = 0;
    Rect rect_{0, 0, 1, 1};
    float aspect_ = 0; // 0: from the pixel rectangle
    std::string targetTexture_;
    int targetWidth_ = 256;
    int targetHeight_ = 256;
};

} // namespace engine

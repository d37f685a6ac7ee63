/*
 * Keeps cameras registered with the current RenderSystem while enabled, and converts points
 * between world, viewport and screen space. World and screen points meet in viewport space, so
 * each screen conversion is a viewport conversion plus a step through PixelRect().
 * HalfExtentsAtDepth() gives the view's half size for both directions, and ProjectionMatrix() uses
 * the same field of view, orthographic size and aspect, so a change to one must be matched in the
 * other or picking and drawing drift apart.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Camera::Main() {
    auto* r = RenderSystem::Current();
    if (!r) return nullptr;
    for (Camera* c : r->Cameras()) {
        if (c->IsActiveAndEnabled() && !c->IsDestroyed() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    if (auto* r = RenderSystem::Current()) {
        for (Camera* c : r->Cameras())
            if (c->IsActiveAndEnabled() && !c->IsDestroyed()) out.push_back(c);
    }
    return out;
}

void Camera::OnEnable() {
    // Registration goes to whichever system is current at this moment; with none it is skipped, so
    // the system has to exist before cameras are enabled.
    if (auto* r = RenderSystem::Current()) r->AddCamera(this);
}

void Camera::OnDisable() {
    if (auto* r = RenderSystem::Current()) r->RemoveCamera(this);
}

void Camera::SetFieldOfView(float degrees) {
    // The limits keep the tangent of the half angle above zero and finite: 0 degrees would divide
    // by zero in ProjectionMatrix(), and 180 has no finite tangent.
    fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f);
}

namespace {
int TargetSide(int pixels) {
    return std::clamp(pixels, 1, 4096);
}
} // namespace

void Camera::SetTargetTexture(std::string name, int width, int height) {
    targetTexture_ = std::move(name);
    SetTargetWidth(width);
    SetTargetHeight(height);
}

void Camera::SetTargetWidth(int width) {
    targetWidth_ = TargetSide(width);
}

void Camera::SetTargetHeight(int height) {
    targetHeight_ = TargetSide(height);
}

// Clamps both edges rather than the size, so a rectangle that sticks out loses only the outer
// part. On a 720 x 1280 screen, {0.5, 0, 1, 1} has edges 0.5 and 1 and gives {360, 0, 360, 1280}.
// A negative size ends up as 0.
Rect Camera::PixelRect() const {
    auto* r = RenderSystem::Current();
    float w = r ? static_cast<float>(r->ScreenWidth()) : 720.0f;
    float h = r ? static_cast<float>(r->ScreenHeight()) : 1280.0f;
    if (!targetTexture_.empty()) {
        w = static_cast<float>(targetWidth_);
        h = static_cast<float>(targetHeight_);
    }
    // The viewport is clipped to the screen.
    float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f),
          y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

int Camera::PixelWidth() const {
    // Rounds instead of truncating, so a width of 239.76 counts as 240 pixels.
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect p = PixelRect();
    // An empty viewport counts as square, which avoids a division by zero.
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Unit scale goes in so that a scaled parent or object doesn't stretch the view;
    // WorldToViewportPoint() leaves scale out in the same way.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    Matrix4x4 m;
    float n = near_, f = far_;
    // This branch writes only the entries that differ from identity, so it relies on a new matrix
    // being identity: w must stay 1 here.
    if (orthographic_) {
        float h = orthographicSize_, w = h * Aspect();
        m.Set(0, 0, 1.0f / w);
        m.Set(1, 1, 1.0f / h);
        m.Set(2, 2, 2.0f / (f - n));
        m.Set(2, 3, -(f + n) / (f - n));
        return m;
    }
    float cot = 1.0f / std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    m.Set(0, 0, cot / Aspect());
    m.Set(1, 1, cot);
    // With the next entry this maps depth to -1..1 after the division by w: z = n gives -n / n =
    // -1, and z = f gives f / f = 1.
    m.Set(2, 2, (f + n) / (f - n));
    m.Set(2, 3, -2.0f * f * n / (f - n));
    // Copies camera-space z into w, so the later division shrinks things with distance. It is
    // positive because the camera looks along +Z.
    m.Set(3, 2, 1.0f);
    m.Set(3, 3, 0.0f);
    return m;
}

Vector2 Camera::HalfExtentsAtDepth(float depth) const {
    // Orthographic size is the same at every depth; in perspective, 60 degrees at depth 10 gives
    // 10 x tan(30) = about 5.77.
    float h = orthographic_ ? orthographicSize_ : depth * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    return {h * Aspect(), h};
}

Vector3 Camera::CameraToViewport(Vector3 p) const {
    Vector2 half = HalfExtentsAtDepth(p.z);
    // A point at the camera's own depth has no perspective image; it maps to the centre. Points behind
    // the camera come out mirrored, as the projection gives them.
    float x = half.x != 0 ? p.x / half.x : 0.0f;
    float y = half.y != 0 ? p.y / half.y : 0.0f;
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, p.z};
}

Vector3 Camera::ViewportToCamera(Vector3 v) const {
    Vector2 half = HalfExtentsAtDepth(v.z);
    // Undoes CameraToViewport() at the same depth. In perspective a depth of 0 has zero extents,
    // so every viewport point lands on the camera itself.
    return {(v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = GetTransform();
    Vector3 local = Quaternion::Inverse(t->Rotation()) * (world - t->Position());
    return CameraToViewport(local);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = PixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    // Orthographic rays are parallel and differ only in their origin.
    if (orthographic_) return Ray(nearPoint, GetTransform()->Forward());
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, far_});
    // Perspective rays fan out, so the direction comes from two points on the same line of sight;
    // it isn't normalised here.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine

/*
 * Places canvases on the screen and answers how they are sorted, scaled and projected. Enabled
 * canvases register with the UI system. PlaceOnScreen divides the screen size by the scale factor
 * to get the canvas size, then puts the scale back through the transform, so layout works in
 * scaled units while the result still covers the screen. Camera modes depend on the two conversion
 * functions given to SetCamera.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/UIChanges.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

Canvas::Canvas(const Canvas& other)
    : Component(other), renderMode_(other.renderMode_), sortingOrder_(other.sortingOrder_),
      overrideSorting_(other.overrideSorting_), raycasting_(other.raycasting_),
      planeDistance_(other.planeDistance_), scaleFactor_(other.scaleFactor_),
      worldToScreen_(other.worldToScreen_), screenToWorld_(other.screenToWorld_) {}

void Canvas::Awake() {
    // GetRectTransform casts the object's transform and gives null for a plain one, which would
    // make PlaceOnScreen do nothing.
    EnsureRectTransform(GetSceneObject());
}

void Canvas::OnEnable() {
    if (auto* ui = UISystem::Current()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UISystem::Current()) ui->Unregister(this);
}

void Canvas::SetCamera(std::function<Vector3(Vector3)> worldToScreen,
                       std::function<Vector3(Vector3)> screenToWorld) {
    MarkUIChanged();
    worldToScreen_ = std::move(worldToScreen);
    screenToWorld_ = std::move(screenToWorld);
}

RectTransform* Canvas::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        // Keeps climbing after a match, so the outermost enabled canvas wins. Disabled ancestors
        // are skipped, but the starting canvas is the answer when none is found, even if it is
        // disabled itself.
        for (Canvas* c : t->GetSceneObject()->GetComponents<Canvas>())
            if (c->Enabled()) root = c;
    }
    return root;
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

// A canvas with order 5 and no override, under a root with order 2 and no overriding canvas
// between, sorts at 2.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting_) return sortingOrder_;
    // The nearest overriding canvas above, else the root.
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        for (Canvas* c : t->GetSceneObject()->GetComponents<Canvas>())
            if (c->Enabled() && c->overrideSorting_) return c->sortingOrder_;
    }
    return RootCanvas()->sortingOrder_;
}

float Canvas::ScaleFactor() const {
    // An enabled scaler takes precedence over scaleFactor_.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFactorFor(
            {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    return scaleFactor_;
}

bool Canvas::WorldToScreen(Vector3 world, Vector3& screen) const {
    switch (renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
        screen = world;
        return true;
    case RenderMode::ScreenSpaceCamera:
        screen = worldToScreen_ ? worldToScreen_(world) : world;
        return true;
    case RenderMode::WorldSpace:
        // Without a camera function a world-space point has no screen position; the caller gets
        // false and screen stays untouched.
        if (!worldToScreen_) return false;
        screen = worldToScreen_(world);
        return true;
    }
    return false;
}

void Canvas::PlaceOnScreen(int screenWidth, int screenHeight) {
    if (renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    float scale = ScaleFactor();
    Vector2 screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    // A 1920 x 1080 screen at scale 1.5 gives a canvas of 1280 x 720 units.
    Vector2 size = screen / scale;
    // Anchors that coincide make the size delta equal the full size, and a centred pivot makes the
    // position the centre. The setters here run only on a difference, so a repeated call with the
    // same screen changes nothing.
    if (rt->AnchorMin() != Vector2{0.5f, 0.5f} || rt->AnchorMax() != Vector2{0.5f, 0.5f})
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rt->Pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    Vector3 center{screen.x / 2, screen.y / 2, 0};
    float worldScale = scale;
    if (renderMode_ == RenderMode::ScreenSpaceCamera && screenToWorld_) {
        Vector3 a = screenToWorld_({center.x, center.y, planeDistance_});
        // Two points one pixel apart give the world size of a pixel at the plane distance. If that
        // is 0.01 and the scale is 2, one canvas unit becomes 0.02 world units.
        Vector3 b = screenToWorld_({center.x + 1, center.y, planeDistance_});
        center = a;
        worldScale = (b - a).Magnitude() * scale;
    }
    if (rt->Position() != center) rt->SetPosition(center);
    Vector3 s{worldScale, worldScale, worldScale};
    if (rt->LocalScale() != s) rt->SetLocalScale(s);
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    // Keeps zero out of the divisions and non-positive ratios out of the logarithms below.
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // For a reference of 800 x 600 and a screen of 1600 x 600, w is 2 and h is 1. Expand gives 1
    // and a canvas of 1600 x 600, never smaller than the reference; Shrink gives 2 and 800 x 300,
    // never larger.
    float w = screen.x / reference_.x, h = screen.y / reference_.y;
    switch (matchMode_) {
    case ScreenMatchMode::Expand:
        return std::min(w, h);
    case ScreenMatchMode::Shrink:
        return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        // Blending the logarithms makes opposite ratios cancel: w = 2 and h = 0.5 at match 0.5
        // give 1, where a plain average would give 1.25.
        float logW = std::log2(w), logH = std::log2(h);
        return std::exp2(logW + (logH - logW) * match_);
    }
    }
}

} // namespace engine

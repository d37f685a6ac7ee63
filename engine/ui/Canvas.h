#pragma once
// A canvas: the root of a UI tree (or a nested canvas inside one). Screen-space canvases cover the
// screen; their root rectangle is sized to the screen divided by the scale factor (see CanvasScaler)
// and placed so that world units equal screen pixels. World-space canvases sit in the 3D scene and
// reach the screen through a camera given with SetCamera.
//
// Canvases are drawn and hit-tested in sorting order (higher on top); within a canvas later siblings
// are drawn over earlier ones. A nested canvas takes its own sorting order only with overrideSorting.

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIChanges.h"

#include <functional>

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other);

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) {
        MarkUIChanged();
        renderMode_ = m;
    }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        MarkUIChanged();
        sortingOrder_ = order;
    }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) {
        MarkUIChanged();
        overrideSorting_ = on;
    }
    /// The sorting order that applies: its own on a root or overriding canvas, else its root's.
    int EffectiveSortingOrder() const;
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) {
        MarkUIChanged();
        planeDistance_ = d;
    }
    /// Whether the pointer hits this canvas's graphics at all.
    bool Raycasting() const { return raycasting_; }
    void SetRaycasting(bool on) {
        MarkUIChanged();
        raycasting_ = on;
    }

    /// The camera of a camera-space or world-space canvas, as its two projections (a screen point's z
    /// is the distance from the camera). Without it a camera-space canvas behaves as an overlay and a
    /// world-space canvas is drawn in the world but cannot be hit.
    void SetCamera(std::function<Vector3(Vector3)> worldToScreen,
                   std::function<Vector3(Vector3)> screenToWorld);
    bool HasCamera() const { return static_cast<bool>(worldToScreen_); }

    bool IsRootCanvas() const;
    /// The outermost canvas of this tree (itself when it is the root).
    Canvas* RootCanvas() const;
    /// Screen pixels per canvas unit (from a CanvasScaler on the object, else SetScaleFactor).
    float ScaleFactor() const;
    void SetScaleFactor(float f) {
        MarkUIChanged();
        scaleFactor_ = f > 0 ? f : scaleFactor_;
    }

    /// World point to screen pixels through this (root) canvas; false when it does not reach the
    /// screen (a world canvas without a camera).
    bool WorldToScreen(Vector3 world, Vector3& screen) const;
    /// Sizes and places a root canvas's rectangle for the screen; the UISystem calls this each pass.
    void PlaceOnScreen(int screenWidth, int screenHeight);

    RectTransform* GetRectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    bool raycasting_ = true;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
    std::function<Vector3(Vector3)> worldToScreen_, screenToWorld_;
};

/// Scales a canvas with the screen: at the reference resolution one canvas unit is one pixel; on
/// other screens the scale follows the width, the height, or a blend of both (matchWidthOrHeight 0
/// width .. 1 height, blended in log space so halving and doubling balance out).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) {
        MarkUIChanged();
        mode_ = m;
    }
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) {
        MarkUIChanged();
        reference_ = r;
    }
    ScreenMatchMode MatchMode() const { return matchMode_; }
    void SetMatchMode(ScreenMatchMode m) {
        MarkUIChanged();
        matchMode_ = m;
    }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) {
        MarkUIChanged();
        match_ = Mathf::Clamp01(m);
    }
    float ConstantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float f) {
        MarkUIChanged();
        constantScale_ = f > 0 ? f : constantScale_;
    }

    float ScaleFactorFor(Vector2 screen) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{720, 1280};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    float constantScale_ = 1;
};

} // namespace engine

#pragma once
// The transform of a UI element: a rectangle placed inside its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta (see RectLayout.h for the arithmetic).
//
// anchoredPosition is stored; the local position's x and y follow from it. Code that moves the element
// through the plain Transform calls (SetLocalPosition, SetPosition, tweens of the local position) is
// picked up: the next read of anchoredPosition accounts for it. Re-parenting keeps anchoredPosition
// unless the world position was kept.

#include "engine/core/Transform.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIChanges.h"
#include "engine/ui/UIParts.h"

#include <array>

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector2 OffsetMin() const { return RectLayout::OffsetMin(AnchoredPosition(), sizeDelta_, pivot_); }
    Vector2 OffsetMax() const { return RectLayout::OffsetMax(AnchoredPosition(), sizeDelta_, pivot_); }

    /// Changing anchors or pivot keeps anchoredPosition and sizeDelta (the rectangle may move).
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Sets the size along one axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();

    /// The rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().size(); }
    /// The parent's rectangle in its local space (zero size when the parent is not a rectangle).
    Rect ParentRect() const;
    /// Lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    /// A screen point (pixels, origin bottom-left) to this rectangle's local space, through the
    /// canvas this element belongs to. False when the point cannot be mapped (no canvas, or the
    /// rectangle is seen edge-on).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    /// True when the screen point falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);

    /// The rectangle (relative to the pivot) inside a parent rectangle of the given size.
    Rect RectIn(Vector2 parentSize) const;
    /// Brings localPosition in line with anchoredPosition after the parent's rectangle changed.
    /// The UI system calls this for every element, parents first, before it draws or hit-tests.
    void ApplyLayout(const Rect& parentRect);
    /// Layout groups set all four values at once; the next ApplyLayout places the element.
    void SetDriven(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    /// The four corners on the screen (pixels), through the canvas this element belongs to; false
    /// without a canvas that maps to the screen.
    bool GetScreenCorners(std::array<Vector2, 4>& corners) const;

    /// The UI components and rectangle children of this element (see UIParts.h).
    const UIParts& Parts() const;

private:
    /// Adopts a local position written through the plain Transform calls.
    void Sync() const;
    void Place(const Rect& parentRect);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    // What was last written to the local position, against which parent rectangle and parent.
    mutable Vector2 appliedLocal_;
    mutable Vector2 appliedReference_;
    mutable const Transform* appliedParent_ = nullptr;
    mutable bool applied_ = false;
    mutable UIPartsCache parts_;
};

/// Gives the object a RectTransform when it has a plain one; returns it.
RectTransform* EnsureRectTransform(SceneObject* object);

} // namespace engine

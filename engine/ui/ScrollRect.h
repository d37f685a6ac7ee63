#pragma once
// A scroll view: the content rectangle moves inside the viewport (which clips it) when dragged, keeps
// moving with inertia after release, and springs back (Elastic) or stops (Clamped) at the ends. All its
// motion runs on unscaled time. normalizedPosition is (0,0) at the bottom-left end of the content and
// (1,1) at the top-right: a vertical list starts at verticalNormalizedPosition 1 (the top).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIChanges.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* c) {
        MarkUIChanged();
        content_ = c;
    }
    /// The viewport, or the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) {
        MarkUIChanged();
        viewport_ = v;
    }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) {
        MarkUIChanged();
        horizontal_ = on;
    }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) {
        MarkUIChanged();
        vertical_ = on;
    }
    MovementType GetMovementType() const { return movement_; }
    void SetMovementType(MovementType m) {
        MarkUIChanged();
        movement_ = m;
    }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) {
        MarkUIChanged();
        elasticity_ = e;
    }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) {
        MarkUIChanged();
        inertia_ = on;
    }
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r) {
        MarkUIChanged();
        deceleration_ = r;
    }
    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) {
        MarkUIChanged();
        sensitivity_ = s;
    }
    Scrollbar* HorizontalScrollbar() const { return hbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s) {
        MarkUIChanged();
        hbar_ = s;
    }
    Scrollbar* VerticalScrollbar() const { return vbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* s) {
        MarkUIChanged();
        vbar_ = s;
    }

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) {
        MarkUIChanged();
        velocity_ = v;
    }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) {
        MarkUIChanged();
        SetNormalized(0, v);
    }
    void SetVerticalNormalizedPosition(float v) {
        MarkUIChanged();
        SetNormalized(1, v);
    }
    /// Fires with the normalised position whenever the content moved this frame.
    UIEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

    /// The content's and the viewport's rectangles, both in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    /// Moves the content (only along the enabled axes).
    void SetContentAnchoredPosition(Vector2 p);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    /// Runs after the motion of each frame; subclasses can adjust scrollbars and the like.
    virtual void AfterMotion() {}
    /// How far the content must move (plus delta) to be back inside the viewport.
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars();

private:
    void SetNormalized(int axis, float value);

    Ref<RectTransform> content_, viewport_;
    Ref<Scrollbar> hbar_, vbar_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 1;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_;
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
    UIEvent<Vector2> onValueChanged_;
};

/// A scroll bar: a handle of a given size (0..1 of the track) at a value (0..1), dragged by the pointer.
class Scrollbar : public Component, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value_; }
    void SetValue(float v) {
        MarkUIChanged();
        Set(v, true);
    }
    void SetValueWithoutNotify(float v) {
        MarkUIChanged();
        Set(v, false);
    }
    float Size() const { return size_; }
    void SetSize(float s);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) {
        MarkUIChanged();
        direction_ = d;
    }
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* h) {
        MarkUIChanged();
        handle_ = h;
    }
    UIEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDrag(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();

    float value_ = 0, size_ = 0.2f;
    Direction direction_ = Direction::BottomToTop;
    Ref<RectTransform> handle_;
    UIEvent<float> onValueChanged_;
};

/// Motion helpers shared by the scroll views.
namespace UIMotion {
/// Critically damped spring towards target (smoothTime about the time to get there).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// The pull-back distance of an elastic overshoot.
float RubberDelta(float overStretching, float viewSize);
} // namespace UIMotion

} // namespace engine

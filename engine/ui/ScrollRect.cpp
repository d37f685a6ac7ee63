/*
 * Pointer and wheel handlers place the content directly, while LateUpdate supplies the motion
 * between events. During a drag it measures velocity from how far the content moved since the
 * previous frame, and after release it spends that velocity as inertia or pulls the content back
 * with a spring. The placing of content rests on ContentBounds and ViewBounds, which express both
 * rectangles in viewport space, and CalculateOffset turns them into the correction needed at the
 * ends. Scrollbars are refreshed last, from the final position. Scrollbar draws its handle purely
 * through anchors and turns pointer positions back into values.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

namespace UIMotion {
// The caller must keep velocity between frames: it is read and rewritten on each step, and a fresh
// zero every time would make the motion restart from rest.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0) return current;
    // The floor keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), which stays stable for long frames. For x = 1 it gives
    // 1 / 2.715 = 0.368, the same as exp(-1) to three digits.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

// The result grows with the stretch but stays below viewSize, and carries the stretch's sign. With
// a view of 100, a stretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}
} // namespace UIMotion

// Only settings and references are copied. Velocity, drag state, listeners and hasPrevious_ start
// fresh, so a copy's first LateUpdate with content syncs its scrollbars without firing the event.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o), content_(o.content_), viewport_(o.viewport_), hbar_(o.hbar_), vbar_(o.vbar_),
      horizontal_(o.horizontal_), vertical_(o.vertical_), movement_(o.movement_), elasticity_(o.elasticity_),
      inertia_(o.inertia_), deceleration_(o.deceleration_), sensitivity_(o.sensitivity_) {}

// The copy constructor takes over the source's references unchanged, so each one has to go through
// the map to follow the cloned objects.
void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content_);
    map.Remap(viewport_);
    map.Remap(hbar_);
    map.Remap(vbar_);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(GetTransform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = Viewport();
    return v ? v->GetRect() : Rect{};
}

// Takes the extremes of all four corners after moving them into viewport space, so rotated or
// scaled content still yields an axis-aligned box. Without content or viewport the result is an
// empty rectangle.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content_.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return {};
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < 4; ++i) {
        Vector3 p = v->InverseTransformPoint(corners[i]);
        if (i == 0 || p.x < x0) x0 = p.x;
        if (i == 0 || p.x > x1) x1 = p.x;
        if (i == 0 || p.y < y0) y0 = p.y;
        if (i == 0 || p.y > y1) y1 = p.y;
    }
    Rect r{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view counts as filling it, around the content's pivot.
    Rect view = ViewBounds();
    Vector2 pivot = c->Pivot();
    // With a view 100 wide, content 60 wide and pivot 0.5, the excess is 40 and the left edge
    // moves out by 20. Afterwards the width is at least the view's, so callers never see a
    // negative hidden length.
    if (r.width < view.width) {
        float excess = view.width - r.width;
        r.x -= excess * pivot.x;
        r.width = view.width;
    }
    if (r.height < view.height) {
        float excess = view.height - r.height;
        r.y -= excess * pivot.y;
        r.height = view.height;
    }
    return r;
}

// Delta is a trial displacement, so callers can test a position before applying it. Unrestricted
// movement and disabled axes get no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement_ == MovementType::Unrestricted) return offset;
    Rect content = ContentBounds(), view = ViewBounds();
    bool axes[2] = {horizontal_, vertical_};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float min = (a == 0 ? content.xMin() : content.yMin()) + delta[a];
        float max = (a == 0 ? content.xMax() : content.yMax()) + delta[a];
        float vmin = a == 0 ? view.xMin() : view.yMin(), vmax = a == 0 ? view.xMax() : view.yMax();
        // A gap at the low edge is closed first, otherwise one at the high edge. For a view of
        // 0..100, content at 10..210 gives -10 and content at -150..50 gives 50. The small
        // tolerance keeps rounding noise from counting as a gap.
        if (min > vmin + 0.001f)
            offset[a] = vmin - min;
        else if (max < vmax - 0.001f)
            offset[a] = vmax - max;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 current = c->AnchoredPosition();
    if (!horizontal_) p.x = current.x;
    if (!vertical_) p.y = current.y;
    if (p != current) c->SetAnchoredPosition(p);
}

// Measures how much of the hidden length lies left of the view. Content at -50..250 in a view of
// 0..100 hides 200, so the result is 50 / 200 = 0.25. It can leave 0..1 while the content is past
// an end.
float ScrollRect::HorizontalNormalizedPosition() const {
    Rect content = ContentBounds(), view = ViewBounds();
    float hidden = content.width - view.width;
    // With nothing hidden the division would be meaningless, so the answer is just one end or the
    // other.
    if (hidden <= 0.001f) return view.xMin() > content.xMin() + 0.001f ? 1.0f : 0.0f;
    return (view.xMin() - content.xMin()) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
    Rect content = ContentBounds(), view = ViewBounds();
    float hidden = content.height - view.height;
    if (hidden <= 0.001f) return view.yMin() > content.yMin() + 0.001f ? 1.0f : 0.0f;
    return (view.yMin() - content.yMin()) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

// Inverse of the normalised getters: finds where the content's low edge must lie and shifts the
// anchored position by the difference. With a view of 0..100, content at -50..250 and value 0.75,
// the edge must go to -150, a shift of -100.
void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Rect content = ContentBounds(), view = ViewBounds();
    float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
    float contentMin = axis == 0 ? content.xMin() : content.yMin();
    float viewMin = axis == 0 ? view.xMin() : view.yMin();
    float target = viewMin - value * hidden;
    Vector2 ap = c->AnchoredPosition();
    float moved = ap[axis] + target - contentMin;
    // Tiny changes are ignored. A real jump also clears this axis's velocity, or leftover inertia
    // would carry the content away from the requested place.
    if (std::fabs(moved - ap[axis]) > 0.01f) {
        ap[axis] = moved;
        c->SetAnchoredPosition(ap);
        velocity_[axis] = 0;
    }
}

// Pressing alone stops a glide, before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    velocity_ = {};
}

// Records where the pointer and content started; OnDrag measures from this pair until the drag
// ends.
void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
    pointerStart_ = {};
    RectTransform::ScreenPointToLocalPointInRectangle(Viewport(), data.position, pointerStart_);
    contentStart_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(Viewport(), data.position, local)) return;
    // Working from the start positions rather than from the last event keeps clamping and
    // rubber-banding from accumulating: when the pointer returns, so does the content.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // This puts the content exactly at the end, which is final for Clamped. Elastic then gives
    // back part of the overshoot: dragging 100 past the end of a view of 100 has offset -100, and
    // subtracting about -35.5 leaves the content 35.5 past it.
    position += offset;
    if (movement_ == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= UIMotion::RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= UIMotion::RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

// Velocity is left alone here, so LateUpdate can carry on with the speed gathered during the drag.
void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content_) return;
    Vector2 delta = data.scrollDelta;
    delta.y *= -1; // wheel up shows what is above
    // With a single enabled axis, the stronger wheel component drives it, so a sideways wheel can
    // still scroll a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->AnchoredPosition() + delta * sensitivity_;
    // Only Clamped is corrected at once. Elastic may go past the end and is pulled back by
    // LateUpdate.
    if (movement_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    Vector2 position = c->AnchoredPosition();
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
        bool axes[2] = {horizontal_, vertical_};
        for (int a = 0; a < 2; ++a) {
            if (!axes[a]) {
                velocity_[a] = 0;
                continue;
            }
            if (movement_ == MovementType::Elastic && offset[a] != 0) {
                float v = velocity_[a];
                // The spring's target is the position at which the offset would vanish. Speeds
                // under 1 are then cut to zero so the motion settles.
                position[a] = UIMotion::SmoothDamp(position[a], position[a] + offset[a], v, elasticity_, dt);
                if (std::fabs(v) < 1) v = 0;
                velocity_[a] = v;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, a speed of 1000 falls to 135.
                velocity_[a] *= std::pow(deceleration_, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // The offset is computed anew because the one above belongs to the position before this
        // frame's step.
        if (movement_ == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    Vector2 now = c->AnchoredPosition();
    if (dragging_ && inertia_ && dt > 0) {
        // Must run before previousPosition_ is updated below. Blending by dt * 10 evens out jerky
        // pointer movement: a frame of 0.02 s takes one fifth of the new speed.
        Vector2 fresh = (now - previousPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
    // Comparing positions catches moves from any source, including drags and setters. The first
    // pass only records and syncs. As now was read before the event, a move made by a listener is
    // noticed next frame.
    if (!hasPrevious_ || now != previousPosition_) {
        UpdateScrollbars();
        if (hasPrevious_) onValueChanged_.Invoke(NormalizedPosition());
        previousPosition_ = now;
        hasPrevious_ = true;
    }
    AfterMotion();
}

// Bar size is the visible share: a view of 100 over content of 300 gives a third. Values are set
// without notifying, so the bar's listeners don't hear about changes that came from the scroll
// view.
void ScrollRect::UpdateScrollbars() {
    Rect content = ContentBounds(), view = ViewBounds();
    if (Scrollbar* h = hbar_.Get()) {
        h->SetSize(content.width > 0 ? Mathf::Clamp01(view.width / content.width) : 1);
        h->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* v = vbar_.Get()) {
        v->SetSize(content.height > 0 ? Mathf::Clamp01(view.height / content.height) : 1);
        v->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void Scrollbar::RemapReferences(const CloneMap& map) {
    map.Remap(handle_);
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

// An unchanged value still redraws but does not notify.
void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.Get();
    if (!h) return;
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // The handle's start travels only over the track it leaves free. Value 0.25 with size 0.2
    // starts at 0.2; reversed, it starts at 1 - 0.2 - 0.2 = 0.6.
    float start = value_ * (1 - size_);
    if (reversed) start = 1 - start - size_;
    Vector2 min{0, 0}, max{1, 1};
    min[axis] = start;
    max[axis] = start + size_;
    h->SetAnchors(min, max);
    h->SetSizeDelta({});
    h->SetAnchoredPosition({});
}

// Positions are measured in the handle's parent, the same space its anchors refer to.
void Scrollbar::OnDrag(PointerEventData& data) {
    RectTransform* h = handle_.Get();
    auto* track =
        h ? dynamic_cast<RectTransform*>(h->Parent()) : dynamic_cast<RectTransform*>(GetTransform());
    if (!track || !IsActiveAndEnabled()) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(track, data.position, local)) return;
    Rect r = track->GetRect();
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    float along = axis == 0 ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) along = 1 - along;
    float free = 1 - size_;
    // Half the size is taken off so the handle centres on the pointer: 0.7 along the track with
    // size 0.2 gives 0.6 / 0.8 = 0.75. A handle filling the track has nowhere to go and yields 0.
    SetValue(free > 0 ? (along - size_ / 2) / free : 0);
}

} // namespace engine

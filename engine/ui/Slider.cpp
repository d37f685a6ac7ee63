/*
 * Keeps a value within a range and shows it by anchoring a fill and a handle inside their parents.
 * Pointer input takes the reverse path: UpdateDrag turns a screen point into a 0..1 fraction,
 * which is mapped onto the range. Range and rounding changes pass through Set, so the stored value
 * follows the new limits.
 */
#include "engine/ui/Slider.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

Slider::Slider(const Slider& o)
    : Selectable(o), min_(o.min_), max_(o.max_), value_(o.value_), whole_(o.whole_), direction_(o.direction_),
      fill_(o.fill_), handle_(o.handle_) {}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fill_);
    map.Remap(handle_);
}

// The limits are sorted first, so a range with min above max still clamps properly. In
// whole-number mode 2.5 becomes 2 and 3.5 becomes 4.
float Slider::Clamped(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    return whole_ ? std::nearbyint(v) : v; // halves to even, as the rest of the engine rounds
}

// Applying the current value again pulls it into the new range and notifies if that moved it: with
// value 3, raising the minimum to 5 gives 5 and fires the event.
void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

// An empty range has no meaningful fraction, so it reads as 0.
float Slider::NormalizedValue() const {
    return min_ == max_ ? 0 : Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(min_, max_, v));
}

void Slider::Set(float v, bool notify) {
    float c = Clamped(v);
    bool changed = c != value_;
    value_ = c;
    // Redraws even when the value is unchanged, because a new limit alters its fraction. Listeners
    // run last and find value and visuals already updated.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::UpdateVisuals() {
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float n = NormalizedValue();
    if (RectTransform* f = fill_.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        // The fill stays attached to the end where the value is lowest: at 0.3 it covers 0..0.3,
        // or 0.7..1 when reversed.
        if (reversed)
            min[axis] = 1 - n;
        else
            max[axis] = n;
        f->SetAnchors(min, max);
    }
    if (RectTransform* h = handle_.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        // Both anchors meet at one point on this axis, so the handle moves without being stretched
        // along it.
        min[axis] = max[axis] = reversed ? 1 - n : n;
        h->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    // The area the value maps onto: the fill's or the handle's parent, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* f = fill_.Get()) area = dynamic_cast<RectTransform*>(f->Parent());
    if (!area && handle_) area = dynamic_cast<RectTransform*>(handle_->Parent());
    if (!area) area = dynamic_cast<RectTransform*>(GetTransform());
    Vector2 local;
    if (!area || !RectTransform::ScreenPointToLocalPointInRectangle(area, screenPoint, local)) return;
    Rect r = area->GetRect();
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    // An area without extent gives 0 instead of dividing by zero.
    float along = axis == 0 ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                            : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    // Dragging beyond either end holds the extreme value. For a range of 0..10 running right to
    // left, a pointer a quarter along becomes 0.75, hence 7.5.
    along = Mathf::Clamp01(along);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) along = 1 - along;
    SetNormalizedValue(along);
}

// The base class handles press and selection first; then the value jumps to the pressed point
// without waiting for a drag.
void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(data.position);
}

} // namespace engine

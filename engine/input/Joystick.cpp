/*
 * Turns pointer events into a direction vector and a handle position. A press sets held_ and runs
 * the drag code at once, each drag recomputes input_ from the finger's place in the background's
 * rect, and Release puts everything back to rest. Drags count only between a press and a release.
 */
#include "engine/input/Joystick.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// input_ and held_ are left at their defaults, so a copy made during a press starts at rest.
Joystick::Joystick(const Joystick& o)
    : Component(o), background_(o.background_), handle_(o.handle_), handleRange_(o.handleRange_),
      deadZone_(o.deadZone_), axes_(o.axes_), mode_(o.mode_) {}

void Joystick::RemapReferences(const CloneMap& map) {
    map.Remap(background_);
    map.Remap(handle_);
}

void Joystick::Start() {
    if (mode_ == Mode::Floating && background_) background_->GetSceneObject()->SetActive(false);
}

void Joystick::OnPointerDown(PointerEventData& data) {
    RectTransform* bg = background_.Get();
    if (!bg) return;
    if (mode_ == Mode::Floating) {
        // Put the background's centre under the finger, in its parent's space.
        auto* parent = dynamic_cast<RectTransform*>(bg->Parent());
        Vector2 local;
        if (parent && RectTransform::ScreenPointToLocalPointInRectangle(parent, data.position, local)) {
            Rect pr = parent->GetRect();
            Vector2 anchorRef =
                RectLayout::AnchorReference(pr, bg->AnchorMin(), bg->AnchorMax(), bg->Pivot());
            Rect r = bg->GetRect();
            Vector2 centreFromPivot{r.x + r.width / 2, r.y + r.height / 2};
            // The anchored position places the pivot, so the pivot-to-centre offset is taken off.
            // With a rect x of 0 and a width of 200, a finger at local x 300 and an anchor
            // reference of 0 give 200, which puts the centre at 300.
            bg->SetAnchoredPosition(local - anchorRef - centreFromPivot);
        }
        bg->GetSceneObject()->SetActive(true);
    }
    // Must be set before OnDrag, which ignores events while nothing is held.
    held_ = true;
    OnDrag(data);
}

void Joystick::OnDrag(PointerEventData& data) {
    RectTransform* bg = background_.Get();
    if (!bg || !held_) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(bg, data.position, local)) return;
    Rect r = bg->GetRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Vector2 radius{r.width / 2, r.height / 2};
    if (radius.x <= 0 || radius.y <= 0) return;
    Vector2 in{(local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y};
    // The unused axis is dropped before the length is taken, so it counts neither towards the dead
    // zone nor the clamp.
    if (axes_ == AxisOptions::Horizontal) in.y = 0;
    if (axes_ == AxisOptions::Vertical) in.x = 0;
    float m = in.Magnitude();
    if (m < deadZone_) {
        in = {};
    } else if (m > 1) {
        in = in / m;
    }
    input_ = in;
    // With a radius of 100 and a range of 1, a pull of 150 to the right gives 1.5, is clamped to 1
    // and puts the handle at x 100.
    if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition(Vector2::Scale(in, radius) * handleRange_);
}

void Joystick::OnPointerUp(PointerEventData&) {
    Release();
}

// Disabling in mid-press ends the press, so the last direction does not stay behind.
void Joystick::OnDisable() {
    Release();
}

void Joystick::Release() {
    held_ = false;
    input_ = {};
    if (RectTransform* h = handle_.Get()) h->SetAnchoredPosition({});
    if (mode_ == Mode::Floating && background_) background_->GetSceneObject()->SetActive(false);
}

} // namespace engine

#pragma once
// An on-screen joystick (a UI control). The finger pressed on it pulls the handle away from the
// background's centre; the pull, as a fraction of the background's radius (clamped to 1, with a dead
// zone), is the direction, with Horizontal and Vertical as its two axes. Floating joysticks move their
// background to where the finger lands and hide it when the finger lifts.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };
    enum class Mode { Fixed, Floating };

    Joystick() = default;
    Joystick(const Joystick& other);

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool IsHeld() const { return held_; }

    RectTransform* Background() const { return background_.Get(); }
    void SetBackground(RectTransform* r) { background_ = r; }
    RectTransform* Handle() const { return handle_.Get(); }
    void SetHandle(RectTransform* r) { handle_ = r; }
    /// How far the handle travels, as a fraction of the background's radius.
    void SetHandleRange(float r) { handleRange_ = r > 0 ? r : 0; }
    /// Pulls shorter than this fraction of the radius read as zero.
    void SetDeadZone(float d) { deadZone_ = Mathf::Clamp01(d); }
    void SetAxisOptions(AxisOptions a) { axes_ = a; }
    void SetMode(Mode m) { mode_ = m; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;
    void Start() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Release();

    Ref<RectTransform> background_, handle_;
    float handleRange_ = 1, deadZone_ = 0;
    AxisOptions axes_ = AxisOptions::Both;
    Mode mode_ = Mode::Fixed;
    Vector2 input_;
    bool held_ = false;
};

} // namespace engine

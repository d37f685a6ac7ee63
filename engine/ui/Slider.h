/*
 * Keeps one float and routes both public setters through the private Set, where a flag decides
 * whether the change is announced. The pointer handlers are public overrides, while the clamping
 * and redraw helpers stay private. The range, step mode and direction are plain fields beside the
 * value, and the two rectangles it moves are references to other objects.
 */
#pragma once
// A slider between minValue and maxValue: pressing or dragging on it sets the value from the
// pointer's place along its fill area; the fill rectangle and the handle follow the value.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other);

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);
    UIEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    // Turns the drag threshold off for this gesture, so the handle follows small movements instead
    // of waiting for the pointer to travel some distance.
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);
    float Clamped(float v) const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
    // Both start unset, so FillRect and HandleRect can return null.
    Ref<RectTransform> fill_, handle_;
    // Copying a UIEvent copies no listeners, so callbacks do not travel with this field.
    UIEvent<float> onValueChanged_;
};

} // namespace engine

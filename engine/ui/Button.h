#pragma once
// A push button: onClick fires when the pointer is pressed and released over it while it is
// interactable (see EventSystem for the exact rule).

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& OnClick() { return onClick_; }
    /// Fires onClick as a tap would (nothing when inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;

private:
    UIEvent<> onClick_;
};

class ToggleGroup;

/// An on/off switch. A click flips it (unless it is the last one on in a group that does not allow
/// all off); onValueChanged fires on every change made with SetIsOn or a click, never with
/// SetIsOnWithoutNotify. Its graphic (the check mark) is shown while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    Toggle() = default;
    Toggle(const Toggle& other);

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    UIEvent<bool>& OnValueChanged() { return onValueChanged_; }

    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* g);
    ToggleTransition GetToggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition t) { toggleTransition_ = t; }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheck(bool instant);

    bool isOn_ = true;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    UIEvent<bool> onValueChanged_;
};

/// At most one toggle of the group is on; with allowSwitchOff off, exactly one stays on.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    /// The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnedOn(Toggle* t, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine

/*
 * Implements click buttons, on/off toggles and the groups that make toggles exclusive. A left
 * click on an interactable toggle flips it through Set, which may refuse the change, then lets the
 * group switch the others off, updates the check graphic and notifies listeners. Toggles and
 * groups refer to each other through Ref, so either side can find the other gone and has to test
 * for it.
 */
#include "engine/ui/Button.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

// Listeners are not copied. The graphic and group still refer to the source's objects until
// RemapReferences runs, and the copy joins the group's list in OnEnable.
Toggle::Toggle(const Toggle& other)
    : Selectable(other), isOn_(other.isOn_), toggleTransition_(other.toggleTransition_),
      graphic_(other.graphic_), group_(other.group_) {}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic_);
    map.Remap(group_);
}

void Toggle::SetCheckGraphic(Graphic* g) {
    graphic_ = g;
    ShowCheck(true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = group;
    if (group) {
        group->Add(this);
        // Joining while on makes this toggle the winner: one that was already on in the group goes
        // off and notifies.
        if (isOn_) group->TurnedOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->Add(this);
    ShowCheck(true);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // The last toggle on in a group that needs one on stays on.
    if (!on && group_ && group_->IsActiveAndEnabled() && !group_->AllowSwitchOff()) {
        // With A the only active toggle on, switching A off finds no other and returns, so neither
        // state nor listeners change.
        bool othersOn = false;
        for (Toggle* t : group_->ActiveToggles())
            othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    // The state is stored before the group runs, so listeners of the toggles being switched off
    // already see this one on. Their false events come before this toggle's true event.
    isOn_ = on;
    if (on && group_) group_->TurnedOn(this, notify);
    ShowCheck(toggleTransition_ == ToggleTransition::None);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowCheck(bool instant) {
    if (Graphic* g = graphic_.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Add(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    // Also drops entries whose toggle no longer exists.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
    // Iterates over a copy because a listener may add or remove toggles, which would invalidate
    // iterators into toggles_.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.Get();
        if (!t || t == on || !t->IsOn()) continue;
        // Written directly and not through Set, so the rule that keeps the last toggle on is not
        // consulted.
        t->isOn_ = false;
        t->ShowCheck(t->toggleTransition_ == Toggle::ToggleTransition::None);
        if (notify) t->onValueChanged_.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    // A toggle that is on but inactive or disabled is left out, so it does not count as the one
    // that stays on in Set.
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsOn() && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.Get();
        if (!t || !t->IsOn()) continue;
        t->isOn_ = false;
        t->ShowCheck(true);
        if (notify) t->onValueChanged_.Invoke(false);
    }
}

} // namespace engine

/*
 * Pointer and selection events only set flags and then call RefreshState, which reduces the flags
 * and interactability to one state. The state last shown is remembered, so DoStateTransition runs
 * when the state differs or when shownValid_ has been cleared to force it. Enabling and disabling
 * bracket this cycle: both transitions are instant, and disabling returns the graphic to its
 * normal look.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

Color ColorBlock::ColorFor(SelectionState state) const {
    Color c = Color::White();
    switch (state) {
    case SelectionState::Normal:
        c = normalColor;
        break;
    case SelectionState::Highlighted:
        c = highlightedColor;
        break;
    case SelectionState::Pressed:
        c = pressedColor;
        break;
    case SelectionState::Selected:
        c = selectedColor;
        break;
    case SelectionState::Disabled:
        c = disabledColor;
        break;
    default:
        // Returns early, so the multiplier does not apply to this white.
        return Color::White();
    }
    return c * colorMultiplier;
}

// Pointer, press and selection flags and the shown state are left at their defaults, so a copy
// does not begin life pressed or selected.
Selectable::Selectable(const Selectable& other)
    : Component(other), interactable_(other.interactable_), transition_(other.transition_),
      colors_(other.colors_), spriteState_(other.spriteState_), normalSprite_(other.normalSprite_),
      targetGraphic_(other.targetGraphic_) {}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic_);
}

void Selectable::Awake() {
    EnsureRectTransform(GetSceneObject());
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

// Looks for a graphic again, in case none existed at Awake.
void Selectable::OnEnable() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    if (auto* ui = UISystem::Current()) ui->TrackSelectable(this);
    // Must come before the refresh, which may swap the sprite; otherwise a disabled or selected
    // sprite could be remembered as the normal one.
    if (Image* img = GetImage()) normalSprite_ = img->Sprite();
    shownValid_ = false;
    RefreshState(true);
}

// The flags go first, so a later enable starts without a stale hover or press.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    if (auto* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == GetSceneObject())
        es->SetSelectedGameObject(nullptr);
    // Called directly because RefreshState does nothing on an inactive component. It also puts the
    // normal sprite back, which the next OnEnable reads as its baseline.
    DoStateTransition(SelectionState::Normal, true);
    shownValid_ = false;
}

// Switching off drops the press and the selection but keeps pointerInside_, so switching back on
// under the pointer can show Highlighted straight away.
void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        pointerDown_ = false;
        if (auto* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == GetSceneObject())
            es->SetSelectedGameObject(nullptr);
    }
    RefreshState();
}

// The own flag is tested first and costs nothing. The groups' answer is reused while the key stays
// equal, and resolved again once it differs.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    const CanvasGroup::Key now = CanvasGroup::KeyNow();
    if (!(now == groupsAt_)) {
        groupsAllow_ = CanvasGroup::Resolve(GetTransform()).interactable;
        groupsAt_ = now;
    }
    return groupsAllow_;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
}

Image* Selectable::GetImage() const {
    return dynamic_cast<Image*>(targetGraphic_.Get());
}

// The order of the tests is the priority. A control that was clicked and is still hovered shows
// Selected, not Highlighted, because selection is tested before the pointer.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    if (!IsActiveAndEnabled()) return;
    SelectionState s = CurrentSelectionState();
    if (shownValid_ && s == shown_) return;
    // Stored before the transition runs, so a nested refresh in the same state returns at once
    // instead of repeating it.
    shown_ = s;
    shownValid_ = true;
    DoStateTransition(s, instant);
}

void Selectable::StartColorTween(Graphic* graphic, Color target, bool instant) const {
    if (!graphic) return;
    graphic->CrossFadeColor(target, instant ? 0 : colors_.fadeDuration, true, true);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition_) {
    case Transition::ColorTint:
        StartColorTween(targetGraphic_.Get(), colors_.ColorFor(state), instant);
        break;
    case Transition::SpriteSwap:
        if (Image* img = GetImage()) {
            // Starts from the normal sprite and replaces it only if the state has a sprite name of
            // its own, so states left empty look normal.
            const std::string* s = &normalSprite_;
            if (state == SelectionState::Highlighted && !spriteState_.highlightedSprite.empty())
                s = &spriteState_.highlightedSprite;
            if (state == SelectionState::Pressed && !spriteState_.pressedSprite.empty())
                s = &spriteState_.pressedSprite;
            if (state == SelectionState::Selected && !spriteState_.selectedSprite.empty())
                s = &spriteState_.selectedSprite;
            if (state == SelectionState::Disabled && !spriteState_.disabledSprite.empty())
                s = &spriteState_.disabledSprite;
            img->SetSprite(*s, img->SpriteSize());
        }
        break;
    case Transition::None:
        break;
    }
}

// Does not touch hasSelection_ itself; that flag changes in OnSelect and OnDeselect.
void Selectable::Select() {
    if (auto* es = EventSystem::Current()) es->SetSelectedGameObject(GetSceneObject());
}

// The press is recorded even when the control is not interactable. It stays hidden, since Disabled
// outranks Pressed, but appears if a canvas group allows interaction while the button is held.
void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    pointerDown_ = true; // before the selection, so the state goes straight to Pressed
    if (IsInteractable()) Select();
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    RefreshState();
}

} // namespace engine

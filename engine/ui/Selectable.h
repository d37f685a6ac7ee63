#pragma once
// Base of the controls the player operates (buttons, toggles, sliders, input fields, dropdowns).
// A selectable is interactable when its own flag is on and every canvas group above allows it. It
// tracks the pointer (inside, pressed) and the selection, and shows its state through a transition,
// by default a colour tint of its target graphic cross-faded over the colour block's fade duration on
// unscaled time. Subclasses may replace DoStateTransition.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {

class Graphic;
class Image;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    /// The colour of a state (times the multiplier); states outside the five give white.
    Color ColorFor(SelectionState state) const;
};

struct SpriteState {
    std::string highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

    Selectable() = default;
    Selectable(const Selectable& other);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Own flag and every canvas group above.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    const SpriteState& SpriteStates() const { return spriteState_; }
    void SetSpriteState(SpriteState s) { spriteState_ = std::move(s); }
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);
    /// The target graphic when it is an image.
    Image* GetImage() const;

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool HasSelection() const { return hasSelection_; }
    void Select();

    /// Re-evaluates the state; runs the transition when it changed. The UISystem calls this every
    /// frame for enabled selectables, so canvas-group changes show without an event.
    void RefreshState(bool instant = false);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    /// Shows a state: colour tint or sprite swap of the target graphic. Overridable.
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Runs the standard colour tint towards a colour (for subclasses that extend the transition).
    void StartColorTween(Graphic* graphic, Color target, bool instant) const;

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    std::string normalSprite_;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
    // What the canvas groups above allowed when last looked up (every frame asks), and when that was.
    mutable CanvasGroup::Key groupsAt_{~std::uint64_t{0}};
    mutable bool groupsAllow_ = true;
};

} // namespace engine

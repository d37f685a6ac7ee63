#pragma once
// Controls a whole subtree at once: its alpha (multiplied into every graphic below), whether its
// controls take input (interactable) and whether it catches the pointer at all (blocksRaycasts).
// Groups nest: the values of every enabled group above multiply (alpha) or combine (flags), up to a
// group that ignores its parents.

#include "engine/core/Component.h"
#include "engine/ui/UIChanges.h"

#include <cstdint>

namespace engine {

class Transform;

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) {
        MarkUIChanged();
        alpha_ = Mathf::Clamp01(a);
    }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) {
        MarkUIChanged();
        if (interactable_ != on) ++settingsClock_;
        interactable_ = on;
    }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) {
        MarkUIChanged();
        blocksRaycasts_ = on;
    }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) {
        MarkUIChanged();
        if (ignoreParentGroups_ != on) ++settingsClock_;
        ignoreParentGroups_ = on;
    }

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// What the groups on and above `t` add up to.
    static Effect Resolve(const Transform* t);

    /// Stays the same while no `interactable` answer of Resolve can have changed: no relink, no enabled
    /// flag changed and no component added or destroyed (the objects' state clock), no object made, no
    /// group's interactable or ignore-parents flag changed (a clock of the groups' own: the UI's change
    /// count moves with every text set and every faded alpha).
    struct Key {
        std::uint64_t parents = 0, states = 0, settings = 0;
        int lastId = -1;
        const void* engine = nullptr;
        bool operator==(const Key&) const = default;
    };
    static Key KeyNow();

private:
    static inline std::uint64_t settingsClock_ = 0;
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

/// Clips the graphics below it to its rectangle, for drawing and for the pointer (scroll viewports).
class RectMask2D : public Component {};

/// Clips like RectMask2D; the graphic on the same object is the mask's shape and is drawn only when
/// showMaskGraphic is on.
class Mask : public Component {
public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) {
        MarkUIChanged();
        showMaskGraphic_ = on;
    }

private:
    bool showMaskGraphic_ = true;
};

} // namespace engine

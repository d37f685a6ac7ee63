#pragma once
// Base of everything the UI draws: images, raw images and texts. A graphic has a colour, may be a
// raycast target (it catches the pointer), and carries a tint of its own that buttons cross-fade
// without touching the colour the game set. The drawn colour is colour x tint x canvas group alpha.

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIChanges.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other);

    Color GetColor() const { return color_; }
    void SetColor(Color c) {
        MarkUIChanged();
        color_ = c;
    }
    /// Keeps the colour, sets its alpha.
    void SetAlpha(float a) {
        MarkUIChanged();
        color_.a = a;
    }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) {
        MarkUIChanged();
        raycastTarget_ = on;
    }

    /// The tint the selectable transitions and cross-fades drive (white when untouched).
    Color TintColor() const { return tint_; }
    void SetTintColor(Color c);
    /// Fades the tint towards `target` over `duration` seconds; with ignoreTimeScale the fade runs
    /// on unscaled time (it goes on while the game is paused). useAlpha: fade the alpha too, else keep
    /// the current tint alpha; useRGB: likewise for the colour channels.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fade_.active; }
    /// Advances a running fade; the UISystem calls this each frame.
    void StepFade(float scaledDelta, float unscaledDelta);

    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas above (or on) this object.
    Canvas* GetCanvas() const;

    /// The natural size of the content (sprite size, text extent); zero when it has none.
    virtual Vector2 PreferredSize() const { return {}; }
    /// Extra hit test after the rectangle test (local point relative to the pivot); true by default.
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }
    /// Fills the kind-specific part of a draw item.
    virtual void FillDrawItem(UIDrawItem& item) const = 0;

    void Awake() override;

protected:
    Color color_ = Color::White();

private:
    struct Fade {
        bool active = false;
        bool ignoreTimeScale = true;
        Color from, to;
        float duration = 0, elapsed = 0;
    };
    void StartFade(Color target, float duration, bool ignoreTimeScale);

    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    Fade fade_;
};

} // namespace engine

/*
 * Holds the state shared by drawable UI components and runs their tint fades. The CrossFade
 * methods build a target tint for StartFade, which applies it at once or records the fade and
 * registers the graphic with the UISystem. StepFade then moves the tint until the time is up.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/UIChanges.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// A running fade is not copied, as only the original was registered for it; the copy keeps the
// tint reached so far.
Graphic::Graphic(const Graphic& other)
    : Component(other), color_(other.color_), raycastTarget_(other.raycastTarget_), tint_(other.tint_) {}

void Graphic::Awake() {
    EnsureRectTransform(GetSceneObject());
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::SetTintColor(Color c) {
    MarkUIChanged();
    tint_ = c;
    // Otherwise the next StepFade would overwrite the new tint.
    fade_.active = false;
}

void Graphic::StartFade(Color target, float duration, bool ignoreTimeScale) {
    // Also keeps StepFade from dividing by zero.
    if (duration <= 0) {
        tint_ = target;
        fade_.active = false;
        return;
    }
    // Starts from the present tint, so a fade that replaces another continues without a jump.
    fade_ = {true, ignoreTimeScale, tint_, target, duration, 0};
    if (auto* ui = UISystem::Current()) ui->TrackFade(this);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color t = target;
    if (!useRGB) t = {tint_.r, tint_.g, tint_.b, target.a};
    if (!useAlpha) t.a = tint_.a;
    StartFade(t, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    StartFade({tint_.r, tint_.g, tint_.b, alpha}, duration, ignoreTimeScale);
}

void Graphic::StepFade(float scaledDelta, float unscaledDelta) {
    if (!fade_.active) return;
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDelta : scaledDelta;
    float t = Mathf::Clamp01(fade_.elapsed / fade_.duration);
    tint_ = Color::Lerp(fade_.from, fade_.to, t);
    if (t >= 1) fade_.active = false;
}

} // namespace engine

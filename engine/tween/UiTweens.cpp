/*
 * Builds tweens that read and write one property of a UI component. Each shortcut first rejects a
 * null component through TweenTarget::Missing and returns an empty handle. Otherwise it binds a
 * getter and a setter that capture the raw component pointer, and makes that component the tween's
 * target. The target is what ties the tween to the component's lifetime, so a new shortcut must
 * set it as well as capture the pointer.
 */
#include "engine/tween/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenTarget.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {

namespace {

// A shortcut on nothing would write through a null pointer once it runs: refuse it up front.

auto TextSetter(Text* text) {
    // Builds an owned string from the view on each call, so the setter itself keeps nothing but
    // the Text pointer.
    return [text](std::string_view value) { text->SetText(std::string(value)); };
}

} // namespace

Tween UiTweens::ToColor(Graphic* g, Color end, float duration) {
    if (TweenTarget::Missing(g, "graphic")) return {};
    return TweenTarget::ColorOf(g, end, duration);
}

// Goes through the whole colour with an alpha-only tween, so red, green and blue are not driven
// towards an end value of their own.
Tween UiTweens::Fade(Graphic* g, float alpha, float duration) {
    if (TweenTarget::Missing(g, "graphic")) return {};
    return TweenTarget::FadeOf(g, alpha, duration);
}

// The end value is passed on as given; this shortcut does not limit it to the 0..1 range.
Tween UiTweens::FillAmount(Image* image, float end, float duration) {
    if (TweenTarget::Missing(image, "image")) return {};
    return TweenTarget::To(
        image, [image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end,
        duration);
}

// A canvas group exposes its alpha as a plain float, so this is an ordinary float tween and not a
// colour tween like the Graphic overload.
Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
    if (TweenTarget::Missing(group, "canvas group")) return {};
    return TweenTarget::To(
        group, [group] { return group->Alpha(); }, [group](float v) { group->SetAlpha(v); }, alpha, duration);
}

// The effect names its accessors EffectColor and SetEffectColor, so ColorOf, which calls GetColor
// and SetColor, cannot be used here.
Tween UiTweens::ToColor(Shadow* effect, Color end, float duration) {
    if (TweenTarget::Missing(effect, "text effect")) return {};
    return TweenTarget::ToColor(
        effect, [effect] { return effect->EffectColor(); }, [effect](Color c) { effect->SetEffectColor(c); },
        end, duration);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (TweenTarget::Missing(rect, "rectangle")) return {};
    return TweenTarget::To(
        rect, [rect] { return rect->AnchoredPosition(); },
        [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, end, duration);
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float end, float duration) {
    if (TweenTarget::Missing(rect, "rectangle")) return {};
    return TweenTarget::To(
        rect, [rect] { return rect->AnchoredPosition().x; },
        [rect](float x) {
            // Reads the position afresh on each step and replaces x alone. A y tween on the same
            // rectangle can therefore run at the same time; a position captured at the start would
            // keep undoing its progress.
            Vector2 p = rect->AnchoredPosition();
            p.x = x;
            rect->SetAnchoredPosition(p);
        },
        end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float end, float duration) {
    if (TweenTarget::Missing(rect, "rectangle")) return {};
    return TweenTarget::To(
        rect, [rect] { return rect->AnchoredPosition().y; },
        [rect](float y) {
            // The mirror of AnchorPosX: the current x is kept, so movement along the other axis
            // survives this write.
            Vector2 p = rect->AnchoredPosition();
            p.y = y;
            rect->SetAnchoredPosition(p);
        },
        end, duration);
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    if (TweenTarget::Missing(rect, "rectangle")) return {};
    return TweenTarget::To(
        rect, [rect] { return rect->SizeDelta(); }, [rect](Vector2 s) { rect->SetSizeDelta(s); }, end,
        duration);
}

Tween UiTweens::NormalizedPos(ScrollRect* scroll, Vector2 end, float duration) {
    if (TweenTarget::Missing(scroll, "scroll")) return {};
    return TweenTarget::To(
        scroll, [scroll] { return scroll->NormalizedPosition(); },
        [scroll](Vector2 p) {
            scroll->SetNormalizedPosition(p);
            // Called after each write and not just once at the start, so motion the scroll picks
            // up while the tween runs is stopped again at the next step.
            scroll->StopMovement();
        },
        end, duration);
}

// Drives one axis through its own accessors, so the setter is never handed a vertical value.
Tween UiTweens::HorizontalNormalizedPos(ScrollRect* scroll, float end, float duration) {
    if (TweenTarget::Missing(scroll, "scroll")) return {};
    return TweenTarget::To(
        scroll, [scroll] { return scroll->HorizontalNormalizedPosition(); },
        [scroll](float v) {
            scroll->SetHorizontalNormalizedPosition(v);
            scroll->StopMovement();
        },
        end, duration);
}

Tween UiTweens::VerticalNormalizedPos(ScrollRect* scroll, float end, float duration) {
    if (TweenTarget::Missing(scroll, "scroll")) return {};
    return TweenTarget::To(
        scroll, [scroll] { return scroll->VerticalNormalizedPosition(); },
        [scroll](float v) {
            scroll->SetVerticalNormalizedPosition(v);
            scroll->StopMovement();
        },
        end, duration);
}

// Rich-text support is read once, when the tween is made; switching it on the Text later does not
// change how this tween types.
Tween UiTweens::Typing(Text* text, std::string_view value, float duration) {
    if (TweenTarget::Missing(text, "text")) return {};
    return TweenTarget::Typing(text, value, duration, TextSetter(text), text->SupportRichText());
}

Tween UiTweens::Counter(Text* text, int from, int to, float duration) {
    if (TweenTarget::Missing(text, "text")) return {};
    return TweenTarget::CounterText(text, from, to, duration, TextSetter(text));
}

// Calls Tween::CounterText directly because the TweenTarget version takes int bounds and no
// decimals: a start of 0.5 would be cut to 0. The target must then be set here by hand.
Tween UiTweens::Counter(Text* text, float from, float to, float duration, int decimals) {
    if (TweenTarget::Missing(text, "text")) return {};
    return Tween::CounterText(from, to, duration, TextSetter(text), decimals).SetTarget(text);
}

} // namespace engine

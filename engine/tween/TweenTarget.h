#pragma once
// The hook other parts of the engine use to add tween shortcuts for their own objects (image colour and
// fill, text colour and typing, canvas-group alpha, material colour, audio volume, anchored position,
// scroll position, ...). Each call binds a getter and setter of some value to an owner object: the tween
// has the owner as target, so Tween::KillTarget(owner) and Tween::IsTweening(owner) find it, and it dies
// silently with the owner (the setter is never called on a destroyed owner).
//
//     Tween FadeImage(Image* image, float alpha, float duration) {
//         return TweenTarget::ToAlpha(image, [image] { return image->GetColor(); },
//                                     [image](Color c) { image->SetColor(c); }, alpha, duration);
//     }

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <string_view>
#include <type_traits>

namespace engine {

struct TweenTarget {
    /// Any value type Tween::To takes (float, int, vectors, Color, Quaternion).
    template <class Owner, class T, class Getter, class Setter>
    requires std::is_base_of_v<Object, Owner>
    static Tween To(Owner* owner, Getter&& getter, Setter&& setter, T end, float duration) {
        return Tween::To(std::forward<Getter>(getter), std::forward<Setter>(setter), end, duration)
            .SetTarget(owner);
    }

    template <class Owner>
    requires std::is_base_of_v<Object, Owner>
    static Tween ToColor(Owner* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                         Color end, float duration) {
        return Tween::To(std::move(getter), std::move(setter), end, duration).SetTarget(owner);
    }

    /// Only the alpha of the colour moves.
    template <class Owner>
    requires std::is_base_of_v<Object, Owner>
    static Tween ToAlpha(Owner* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                         float alpha, float duration) {
        return Tween::ToAlpha(std::move(getter), std::move(setter), alpha, duration).SetTarget(owner);
    }

    /// Colour and fade of an owner that has GetColor / SetColor (UI graphics, sprite renderers).
    template <class Owner>
    requires std::is_base_of_v<Object, Owner>
    static Tween ColorOf(Owner* owner, Color end, float duration) {
        return ToColor(
            owner, [owner] { return owner->GetColor(); }, [owner](Color c) { owner->SetColor(c); }, end,
            duration);
    }
    template <class Owner>
    requires std::is_base_of_v<Object, Owner>
    static Tween FadeOf(Owner* owner, float alpha, float duration) {
        return ToAlpha(
            owner, [owner] { return owner->GetColor(); }, [owner](Color c) { owner->SetColor(c); }, alpha,
            duration);
    }

    /// A shortcut called without its target: a warning, and the caller returns an inactive tween.
    static bool Missing(const void* target, const char* what);

    /// Types `text` into the owner from empty, rich-text tags kept whole.
    template <class Owner>
    requires std::is_base_of_v<Object, Owner>
    static Tween Typing(Owner* owner, std::string_view text, float duration,
                        std::function<void(std::string_view)> setText, bool richText = true) {
        return Tween::Typing(text, duration, std::move(setText), richText).SetTarget(owner);
    }

    /// Counts into the owner's text (plain digits, no thousands separators).
    template <class Owner>
    requires std::is_base_of_v<Object, Owner>
    static Tween CounterText(Owner* owner, int from, int to, float duration,
                             std::function<void(std::string_view)> setText) {
        return Tween::CounterText(from, to, duration, std::move(setText)).SetTarget(owner);
    }
};

} // namespace engine

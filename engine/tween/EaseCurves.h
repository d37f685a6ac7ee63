#pragma once
// The cheap polynomial curves, inline so the tween step can evaluate the common eases without a call.
// The ease table uses these same functions, so both give the very same numbers.

#include "engine/tween/Ease.h"

namespace engine::ease_curves {

inline float Linear(float t) {
    return t;
}
inline float InQuad(float t) {
    return t * t;
}
inline float OutQuad(float t) {
    return -t * (t - 2.0f);
}
inline float InOutQuad(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t;
    t -= 1.0f;
    return -0.5f * (t * (t - 2.0f) - 1.0f);
}
inline float InCubic(float t) {
    return t * t * t;
}
inline float OutCubic(float t) {
    t -= 1.0f;
    return t * t * t + 1.0f;
}
inline float InOutCubic(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}
inline float InQuart(float t) {
    return t * t * t * t;
}
inline float OutQuart(float t) {
    t -= 1.0f;
    return -(t * t * t * t - 1.0f);
}
inline float InOutQuart(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t;
    t -= 2.0f;
    return -0.5f * (t * t * t * t - 2.0f);
}
inline float InQuint(float t) {
    return t * t * t * t * t;
}
inline float OutQuint(float t) {
    t -= 1.0f;
    return t * t * t * t * t + 1.0f;
}
inline float InOutQuint(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t * t * t + 2.0f);
}
inline float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}
inline float OutBack(float t, float s) {
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}
inline float InOutBack(float t, float s) {
    float s2 = s * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
    t -= 2.0f;
    return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
}

/// `curve(t, overshoot, period)` with the common eases worked out in place; `curve` must be the ease's
/// own curve (CurveOf), used for the rest.
inline float Evaluate(Ease ease, EaseCurve curve, float t, float overshoot, float period) {
    switch (ease) {
    case Ease::Linear:
        return Linear(t);
    case Ease::InQuad:
        return InQuad(t);
    case Ease::Unset:
    case Ease::OutQuad:
        return OutQuad(t);
    case Ease::InOutQuad:
        return InOutQuad(t);
    case Ease::InCubic:
        return InCubic(t);
    case Ease::OutCubic:
        return OutCubic(t);
    case Ease::InOutCubic:
        return InOutCubic(t);
    case Ease::InQuart:
        return InQuart(t);
    case Ease::OutQuart:
        return OutQuart(t);
    case Ease::InOutQuart:
        return InOutQuart(t);
    case Ease::InQuint:
        return InQuint(t);
    case Ease::OutQuint:
        return OutQuint(t);
    case Ease::InOutQuint:
        return InOutQuint(t);
    case Ease::InBack:
        return InBack(t, overshoot);
    case Ease::OutBack:
        return OutBack(t, overshoot);
    case Ease::InOutBack:
        return InOutBack(t, overshoot);
    default:
        return curve(t, overshoot, period);
    }
}

} // namespace engine::ease_curves

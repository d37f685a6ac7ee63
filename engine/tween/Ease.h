#pragma once
// Easing curves for tweens. The numbering is the one level data stores, so never reorder it.

#include <functional>

namespace engine {

enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

/// The ease every new tween gets, and what Unset stands for.
inline constexpr Ease DefaultEase = Ease::OutQuad;
/// Overshoot of the Back eases and amplitude of the Elastic eases unless a tween sets its own.
inline constexpr float DefaultOvershoot = 1.70158f;
/// Period of the Elastic eases (0: 0.3 of the duration).
inline constexpr float DefaultPeriod = 0.0f;

/// A custom curve: normalised time in [0, 1] to eased progress (0 at the start, 1 at the end).
using EaseFunction = std::function<float(float)>;

/// A standard curve on normalised time: (t, overshootOrAmplitude, period as a share of the duration).
using EaseCurve = float (*)(float t, float overshootOrAmplitude, float period);
/// The curve of an ease (Unset and unknown values: the default ease's).
EaseCurve CurveOf(Ease ease);
/// The period argument CurveOf's curves take for a period given in seconds over `duration`.
float CurvePeriod(Ease ease, float period, float duration);

/// Maps a stored ease number onto the enum; numbers outside 0..35 give the default ease.
Ease EaseFromIndex(int index);

/// Eased progress at `time` of `duration`. For Back, `overshootOrAmplitude` is the overshoot; for Elastic
/// it is the amplitude and `period` the period; for the Flash eases it is the number of flashes and
/// `period` in [-1, 1] shapes the flashes (negative: weaker towards the end, positive: stronger).
float EvaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude = DefaultOvershoot,
                   float period = DefaultPeriod);

} // namespace engine

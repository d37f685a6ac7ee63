/*
 * Turns elapsed time into eased progress, where 0 stands for the start value and 1 for the end
 * value. EvaluateEase divides the time by the duration, fetches the curve with CurveOf from a
 * table indexed by the enum, and passes it the period as CurvePeriod converts it. The curves share
 * one signature so that one table can hold them; those without parameters ignore the extra
 * arguments. Nothing here keeps state, and EvaluateEase does not clamp the time, so callers keep
 * it within the duration.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/EaseCurves.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float HalfPi = Pi * 0.5f;
constexpr float TwoPi = Pi * 2.0f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a and period p, both relative to a normalised duration of 1.
float ElasticShift(float a, float p) {
    // The shift makes the sine equal -1/a at t = 0, so OutElastic starts at 0 whatever the
    // amplitude. Below 1, asin(1/a) has no result; p / 4 is the shift for a = 1, the amplitude the
    // callers then use.
    if (a < 1.0f) return p / 4.0f;
    return p / TwoPi * std::asin(1.0f / a);
}

float InElastic(float t, float a, float p) {
    // Exact ends: without this the formula would leave a remainder of up to about a/1024 at t = 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticShift(a, p);
    if (a < 1.0f) a = 1.0f;
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticShift(a, p);
    if (a < 1.0f) a = 1.0f;
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticShift(a, p);
    if (a < 1.0f) a = 1.0f;
    // Time now runs from -1 to 1. The swing grows before 0 and decays after it, and both formulas
    // give 0.5 there, so the halves join.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) * 0.5f + 1.0f;
}

// Flashes: the value runs back and forth between start and end `count` times (so it ends on the end
// value for an odd count and back on the start for an even one). Each half-wave is shaped by `shape`
// (0 linear, 1 in, 2 out, 3 in-out); `period` in [-1, 1] fades the swing out (< 0) or in (> 0).
float FlashEase(float t, float count, float period, int shape) {
    int n = static_cast<int>(std::lround(count));
    if (n < 1) n = 1;
    if (t <= 0.0f) return 0.0f;
    // The end depends on the parity of n alone; the fade below is not applied to it.
    if (t >= 1.0f) return (n % 2 == 1) ? 1.0f : 0.0f;
    // For n = 3 and t = 0.4, s is 1.2: segment 1, a fifth of the way in. Odd segments run
    // backwards, so the linear wave is 0.8.
    float s = t * static_cast<float>(n);
    int seg = static_cast<int>(std::floor(s));
    float f = s - static_cast<float>(seg);
    switch (shape) {
    case 1:
        f = f * f;
        break;
    case 2:
        f = f * (2.0f - f);
        break;
    case 3:
        f = f < 0.5f ? 2.0f * f * f : 1.0f - 2.0f * (1.0f - f) * (1.0f - f);
        break;
    default:
        break;
    }
    float wave = (seg % 2 == 0) ? f : 1.0f - f;
    if (period > 1.0f) period = 1.0f;
    if (period < -1.0f) period = -1.0f;
    // A period of -1 gives 1 - t, a swing dying away; +1 gives t, a swing building up; 0 keeps the
    // full swing.
    float amp = period < 0.0f ? 1.0f + period * t : 1.0f - period * (1.0f - t);
    return wave * amp;
}

} // namespace

Ease EaseFromIndex(int index) {
    if (index < 0 || index > static_cast<int>(Ease::InOutFlash)) return DefaultEase;
    return static_cast<Ease>(index);
}

namespace {

// Every curve on normalised time; `s` is the overshoot, amplitude or flash count, `p` the period as a
// share of the duration (0: the curve's default).
float FLinear(float t, float, float) {
    return ease_curves::Linear(t);
}
float FInSine(float t, float, float) {
    return 1.0f - std::cos(t * HalfPi);
}
float FOutSine(float t, float, float) {
    return std::sin(t * HalfPi);
}
float FInOutSine(float t, float, float) {
    return -0.5f * (std::cos(Pi * t) - 1.0f);
}
float FInQuad(float t, float, float) {
    return ease_curves::InQuad(t);
}
float FOutQuad(float t, float, float) {
    return ease_curves::OutQuad(t);
}
float FInOutQuad(float t, float, float) {
    return ease_curves::InOutQuad(t);
}
float FInCubic(float t, float, float) {
    return ease_curves::InCubic(t);
}
float FOutCubic(float t, float, float) {
    return ease_curves::OutCubic(t);
}
float FInOutCubic(float t, float, float) {
    return ease_curves::InOutCubic(t);
}
float FInQuart(float t, float, float) {
    return ease_curves::InQuart(t);
}
float FOutQuart(float t, float, float) {
    return ease_curves::OutQuart(t);
}
float FInOutQuart(float t, float, float) {
    return ease_curves::InOutQuart(t);
}
float FInQuint(float t, float, float) {
    return ease_curves::InQuint(t);
}
float FOutQuint(float t, float, float) {
    return ease_curves::OutQuint(t);
}
float FInOutQuint(float t, float, float) {
    return ease_curves::InOutQuint(t);
}
float FInExpo(float t, float, float) {
    // 2^-10 is about 0.001, not 0, so the start needs its own case.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float FOutExpo(float t, float, float) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float FInOutExpo(float t, float, float) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}
float FInCirc(float t, float, float) {
    // Needs t within [-1, 1]: beyond that the root is of a negative number and the result is NaN.
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}
float FOutCirc(float t, float, float) {
    t -= 1.0f;
    return std::sqrt(1.0f - t * t);
}
float FInOutCirc(float t, float, float) {
    t *= 2.0f;
    if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
    t -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
}
float FInElastic(float t, float s, float p) {
    return InElastic(t, s, p > 0.0f ? p : 0.3f);
}
float FOutElastic(float t, float s, float p) {
    return OutElastic(t, s, p > 0.0f ? p : 0.3f);
}
float FInOutElastic(float t, float s, float p) {
    // The period applies to the doubled time scale, so 0.45 makes one swing last 0.225 of the
    // duration.
    return InOutElastic(t, s, p > 0.0f ? p : 0.45f);
}
float FInBack(float t, float s, float) {
    return ease_curves::InBack(t, s);
}
float FOutBack(float t, float s, float) {
    return ease_curves::OutBack(t, s);
}
float FInOutBack(float t, float s, float) {
    return ease_curves::InOutBack(t, s);
}
float FInBounce(float t, float, float) {
    return 1.0f - OutBounce(1.0f - t);
}
float FOutBounce(float t, float, float) {
    return OutBounce(t);
}
float FInOutBounce(float t, float, float) {
    // The first half is a mirrored bounce at double speed and half height: t = 0.25 gives (1 -
    // OutBounce(0.5)) / 2, about 0.117.
    if (t < 0.5f) return (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f;
    return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
}
// The flashes take the period as given (a strength in [-1, 1]), not as a share of the duration.
float FFlash(float t, float s, float p) {
    return FlashEase(t, s, p, 0);
}
float FInFlash(float t, float s, float p) {
    return FlashEase(t, s, p, 1);
}
float FOutFlash(float t, float s, float p) {
    return FlashEase(t, s, p, 2);
}
float FInOutFlash(float t, float s, float p) {
    return FlashEase(t, s, p, 3);
}

// Indexed by the enum's value, so the entries must stay in the order of Ease.
constexpr EaseCurve kCurves[] = {
    FOutQuad, // Unset stands for the default ease
    FLinear,    FInSine,     FOutSine,     FInOutSine,    FInQuad,    FOutQuad,    FInOutQuad,
    FInCubic,   FOutCubic,   FInOutCubic,  FInQuart,      FOutQuart,  FInOutQuart, FInQuint,
    FOutQuint,  FInOutQuint, FInExpo,      FOutExpo,      FInOutExpo, FInCirc,     FOutCirc,
    FInOutCirc, FInElastic,  FOutElastic,  FInOutElastic, FInBack,    FOutBack,    FInOutBack,
    FInBounce,  FOutBounce,  FInOutBounce, FFlash,        FInFlash,   FOutFlash,   FInOutFlash,
};
// Checks the count only: two swapped entries would still compile.
static_assert(std::size(kCurves) == static_cast<size_t>(Ease::InOutFlash) + 1);

bool IsFlash(Ease e) {
    // Relies on the flashes being the last members of the enum.
    return e >= Ease::Flash;
}

} // namespace

EaseCurve CurveOf(Ease ease) {
    if (ease == Ease::Unset) ease = DefaultEase;
    int i = static_cast<int>(ease);
    // Catches values cast from outside the enum, which would index past the table.
    if (i < 0 || i > static_cast<int>(Ease::InOutFlash)) i = static_cast<int>(DefaultEase);
    return kCurves[i];
}

// Converts a period in the duration's unit to a share of it: 0.5 over a duration of 2 gives 0.25.
// A result of 0 lets the elastic curves choose their own default.
float CurvePeriod(Ease ease, float period, float duration) {
    if (IsFlash(ease)) return period;
    return period > 0.0f && duration > 0.0f ? period / duration : 0.0f;
}

float EvaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    // No duration counts as finished, which also avoids dividing by zero; even a flash with an
    // even count gives 1 here.
    if (duration <= 0.0f) return 1.0f;
    return CurveOf(ease)(time / duration, overshootOrAmplitude, CurvePeriod(ease, period, duration));
}

} // namespace engine

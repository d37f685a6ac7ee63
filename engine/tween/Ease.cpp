#include "engine/tween/Ease.h"

#include <cmath>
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
    if (a < 1.0f) return p / 4.0f;
    return p / TwoPi * std::asin(1.0f / a);
}

float InElastic(float t, float a, float p) {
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
    if (t >= 1.0f) return (n % 2 == 1) ? 1.0f : 0.0f;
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
    float amp = period < 0.0f ? 1.0f + period * t : 1.0f - period * (1.0f - t);
    return wave * amp;
}

} // namespace

Ease EaseFromIndex(int index) {
    if (index < 0 || index > static_cast<int>(Ease::InOutFlash)) return DefaultEase;
    return static_cast<Ease>(index);
}

float EvaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    if (duration <= 0.0f) return 1.0f;
    float t = time / duration;
    const float s = overshootOrAmplitude;
    switch (ease) {
    case Ease::Unset:
        return EvaluateEase(DefaultEase, time, duration, overshootOrAmplitude, period);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t;
        t -= 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        t -= 1.0f;
        return t * t * t + 1.0f;
    case Ease::InOutCubic:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t * t;
        t -= 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        t -= 1.0f;
        return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t * t * t;
        t -= 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t * t * t * t;
        t -= 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc:
        return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
        t -= 1.0f;
        return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
        t *= 2.0f;
        if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
        t -= 2.0f;
        return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic:
        return InElastic(t, s, period > 0.0f ? period / duration : 0.3f);
    case Ease::OutElastic:
        return OutElastic(t, s, period > 0.0f ? period / duration : 0.3f);
    case Ease::InOutElastic:
        return InOutElastic(t, s, period > 0.0f ? period / duration : 0.45f);
    case Ease::InBack:
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack:
        t -= 1.0f;
        return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack: {
        float s2 = s * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
        t -= 2.0f;
        return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f;
        return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::Flash:
        return FlashEase(t, s, period, 0);
    case Ease::InFlash:
        return FlashEase(t, s, period, 1);
    case Ease::OutFlash:
        return FlashEase(t, s, period, 2);
    case Ease::InOutFlash:
        return FlashEase(t, s, period, 3);
    }
    return t;
}

} // namespace engine

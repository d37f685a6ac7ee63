#pragma once
// The few eases the UI animates with itself (list jumps, carousel snaps), kept apart from the tween
// library so the UI has no dependency on it.

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

enum class UIEase {
    Immediate,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack
};

inline float EvaluateUIEase(UIEase ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float pi = Mathf::PI;
    switch (ease) {
    case UIEase::Immediate:
        return 1;
    case UIEase::Linear:
        return t;
    case UIEase::InSine:
        return 1 - std::cos(t * pi / 2);
    case UIEase::OutSine:
        return std::sin(t * pi / 2);
    case UIEase::InOutSine:
        return -(std::cos(pi * t) - 1) / 2;
    case UIEase::InQuad:
        return t * t;
    case UIEase::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case UIEase::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case UIEase::InCubic:
        return t * t * t;
    case UIEase::OutCubic:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case UIEase::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case UIEase::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    }
    return t;
}

} // namespace engine

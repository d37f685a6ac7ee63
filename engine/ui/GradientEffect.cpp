/*
 * Evaluates keyed colour gradients and tints UI draw items with them. Apply multiplies the item's
 * four corner colours by ColorAt, which chooses the formula for the current kind. The kinds that
 * run along an angle first have Along turn a point of the rectangle into a position from 0 to 1.
 * Apply also gives the item a list of stops when a gradient has more keys than corner colours can
 * express.
 */
#include "engine/ui/GradientEffect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ColorGradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    // Evaluate relies on this order. The stable sort keeps keys of equal time as given, which
    // allows a hard edge: with red and then blue at 0.5, Evaluate gives red at 0.5 and starts from
    // blue just after it.
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color ColorGradient::Evaluate(float t) const {
    Color c = Color::White();
    if (!colorKeys.empty()) {
        if (t <= colorKeys.front().time) {
            c = colorKeys.front().color;
        } else if (t >= colorKeys.back().time) {
            c = colorKeys.back().color;
        } else {
            for (size_t i = 1; i < colorKeys.size(); ++i) {
                if (t <= colorKeys[i].time) {
                    const auto& a = colorKeys[i - 1];
                    const auto& b = colorKeys[i];
                    float span = b.time - a.time;
                    // For keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way from
                    // a to b.
                    c = Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
                    break;
                }
            }
        }
    }
    float alpha = 1;
    if (!alphaKeys.empty()) {
        if (t <= alphaKeys.front().time) {
            alpha = alphaKeys.front().alpha;
        } else if (t >= alphaKeys.back().time) {
            alpha = alphaKeys.back().alpha;
        } else {
            for (size_t i = 1; i < alphaKeys.size(); ++i) {
                if (t <= alphaKeys[i].time) {
                    const auto& a = alphaKeys[i - 1];
                    const auto& b = alphaKeys[i];
                    float span = b.time - a.time;
                    alpha = Mathf::Lerp(a.alpha, b.alpha, span > 0 ? (t - a.time) / span : 1);
                    break;
                }
            }
        }
    }
    // Replaces the alpha of the colour keys, which therefore has no effect. Without alpha keys the
    // result is opaque.
    c.a = alpha;
    return c;
}

bool ColorGradient::operator==(const ColorGradient& o) const {
    if (colorKeys.size() != o.colorKeys.size() || alphaKeys.size() != o.alphaKeys.size()) return false;
    for (size_t i = 0; i < colorKeys.size(); ++i)
        if (!(colorKeys[i].color == o.colorKeys[i].color) || colorKeys[i].time != o.colorKeys[i].time)
            return false;
    for (size_t i = 0; i < alphaKeys.size(); ++i)
        if (alphaKeys[i].alpha != o.alphaKeys[i].alpha || alphaKeys[i].time != o.alphaKeys[i].time)
            return false;
    return true;
}

float GradientEffect::Along(float u, float v) const {
    // Project the point on the gradient direction, normalised so the rectangle spans 0..1.
    float rad = angle_ * Mathf::Deg2Rad;
    float dx = std::cos(rad), dy = std::sin(rad);
    // lo and hi are the smallest and largest projections of the four corners. At 45 degrees they
    // are 0 and about 1.41, so the corner (1, 0) at 0.71 lands on 0.5. At 180 degrees they are -1
    // and 0, so the gradient starts at the right edge.
    float lo = std::min(0.0f, dx) + std::min(0.0f, dy);
    float hi = std::max(0.0f, dx) + std::max(0.0f, dy);
    float p = u * dx + v * dy;
    return hi > lo ? (p - lo) / (hi - lo) : 0;
}

Color GradientEffect::ColorAt(float u, float v) const {
    switch (kind_) {
    case Kind::Linear:
        return Color::Lerp(color1_, color2_, Along(u, v));
    case Kind::Corner: {
        // The corners are stored as lower-left, upper-left, upper-right, lower-right, hence the
        // pairs 0 with 3 and 1 with 2.
        Color bottom = Color::Lerp(corners_[0], corners_[3], u);
        Color top = Color::Lerp(corners_[1], corners_[2], u);
        return Color::Lerp(bottom, top, v);
    }
    case Kind::ComplexLinear:
        return gradient_.Evaluate(Along(u, v));
    }
    return Color::White();
}

void GradientEffect::Apply(UIDrawItem& item) const {
    if (!Enabled()) return;
    // Same corner order as corners_, so each corner of the Corner kind gets exactly its own
    // colour.
    static constexpr float kU[4] = {0, 0, 1, 1}, kV[4] = {0, 1, 1, 0};
    for (size_t i = 0; i < 4; ++i)
        item.cornerColors[i] = item.cornerColors[i] * ColorAt(kU[i], kV[i]);
    // White, red, white at 0, 0.5 and 1 along 90 degrees leaves all four corners white; only the
    // stops carry the red.
    if (kind_ == Kind::ComplexLinear && (gradient_.colorKeys.size() > 2 || gradient_.alphaKeys.size() > 2)) {
        float rad = angle_ * Mathf::Deg2Rad;
        item.gradientDirection = {std::cos(rad), std::sin(rad)};
        item.gradientStops.clear();
        std::vector<float> times;
        for (auto& k : gradient_.colorKeys)
            times.push_back(k.time);
        for (auto& k : gradient_.alphaKeys)
            times.push_back(k.time);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        // The stops include item.color, so it must be set before Apply is called.
        for (float t : times)
            item.gradientStops.push_back({t, item.color * gradient_.Evaluate(t)});
    }
}

} // namespace engine

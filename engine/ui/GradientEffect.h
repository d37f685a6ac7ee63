#pragma once
// Colour gradients over UI graphics.
//
// ColorGradient: colour keys and alpha keys at positions 0..1, evaluated piecewise linearly.
// GradientEffect: tints the graphic on the same object. Kinds:
//   Linear        two colours along an angle (0: left to right, 90: bottom to top)
//   Corner        one colour per corner
//   ComplexLinear a ColorGradient along an angle
// The effect multiplies the graphic's own colour.

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIChanges.h"

#include <vector>

namespace engine {

struct ColorGradient {
    struct ColorKey {
        Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };
    std::vector<ColorKey> colorKeys{{Color::White(), 0}, {Color::White(), 1}};
    std::vector<AlphaKey> alphaKeys{{1, 0}, {1, 1}};

    /// Keys are sorted by time; colour and alpha are evaluated separately.
    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    Color Evaluate(float t) const;
    bool operator==(const ColorGradient& o) const;
};

class GradientEffect : public Component {
public:
    enum class Kind { Linear, Corner, ComplexLinear };

    Kind GetKind() const { return kind_; }
    void SetKind(Kind k) {
        MarkUIChanged();
        kind_ = k;
    }
    /// Degrees; 0 runs left to right, 90 bottom to top.
    float Angle() const { return angle_; }
    void SetAngle(float degrees) {
        MarkUIChanged();
        angle_ = degrees;
    }
    // Linear.
    Color Color1() const { return color1_; }
    Color Color2() const { return color2_; }
    void SetColors(Color from, Color to) {
        color1_ = from;
        color2_ = to;
    }
    // Corner: lower-left, upper-left, upper-right, lower-right.
    void SetCornerColors(Color ll, Color ul, Color ur, Color lr) {
        MarkUIChanged();
        corners_ = {ll, ul, ur, lr};
    }
    // Complex linear.
    const ColorGradient& LinearGradient() const { return gradient_; }
    void SetLinearGradient(ColorGradient g) {
        MarkUIChanged();
        gradient_ = std::move(g);
    }

    /// The factor at a point of the rectangle (u, v in 0..1).
    Color ColorAt(float u, float v) const;
    /// Multiplies the item's corner colours, and gives it the stops of a many-keyed gradient.
    void Apply(UIDrawItem& item) const;

private:
    float Along(float u, float v) const;

    Kind kind_ = Kind::Linear;
    float angle_ = 90;
    Color color1_ = Color::White(), color2_ = Color::White();
    std::array<Color, 4> corners_{Color::White(), Color::White(), Color::White(), Color::White()};
    ColorGradient gradient_;
};

} // namespace engine

/*
 * Holds the settings of one light as plain values; the setters limit the numeric ranges and
 * nothing else happens on a change.
 */
#pragma once
// Light: a light source for the renderer (type, colour, intensity, range, spot angle, shadows).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;

    LightType Type() const { return type_; }
    // Changes the type alone: range, spot angle and shadow settings stay as they were and are
    // still there after switching back.
    void SetType(LightType type) { type_ = type; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Intensity() const { return intensity_; }
    /// Negative values become 0.
    void SetIntensity(float v) { intensity_ = v < 0 ? 0 : v; }
    float Range() const { return range_; }
    void SetRange(float r) { range_ = r < 0 ? 0 : r; }
    float SpotAngle() const { return spotAngle_; }
    // Kept strictly between 0 and 180 degrees, so the half angle always has a positive, finite
    // tangent.
    void SetSpotAngle(float degrees) { spotAngle_ = Mathf::Clamp(degrees, 1.0f, 179.0f); }
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    float ShadowStrength() const { return shadowStrength_; }
    // Limited to 0..1, so 1.5 is stored as 1.
    void SetShadowStrength(float s) { shadowStrength_ = Mathf::Clamp01(s); }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::White();
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
    LightShadows shadows_ = LightShadows::None;
    float shadowStrength_ = 1;
    // -1 has all bits set, so no layer is masked out by default.
    int cullingMask_ = -1;
};

} // namespace engine

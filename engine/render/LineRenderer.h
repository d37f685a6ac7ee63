#pragma once
// LineRenderer: a polyline through points (world space by default, or the object's local space) with a
// width and colour that run from the start to the end.

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with copies of the last point (or the origin) and shrinks from the end.
    void SetPositionCount(int count);
    /// The origin for a bad index.
    Vector3 GetPosition(int index) const;
    /// A bad index is refused with a warning.
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    /// Width and colour at a fraction t in [0, 1] of the line.
    float WidthAt(float t) const { return Mathf::Lerp(startWidth_, endWidth_, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor_, endColor_, t); }
    /// Sum of the segment lengths (the closing segment too when looping).
    float Length() const;

    /// Around the points, widened by half the larger width. In world space the box is world-space, so
    /// GetBounds() returns it unchanged.
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const;

private:
    std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
};

} // namespace engine

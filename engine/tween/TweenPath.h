#pragma once
// A path through points for path tweens: straight segments or a Catmull-Rom curve, walked at constant
// speed (by arc length, measured with `resolution` samples per segment).

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

enum class PathType { Linear = 0, CatmullRom = 1 };

class TweenPath {
public:
    /// Builds the path through `points` (at least one). Keeps its buffers, so rebuilding allocates only
    /// when a path grows beyond every earlier one.
    void Build(std::span<const Vector3> points, PathType type, int resolution);

    /// The point at `progress` of the path's length; progress is clamped to [0, 1].
    Vector3 Evaluate(float progress) const;

    float Length() const { return totalLength_; }
    Vector3 Start() const { return points_.empty() ? Vector3::Zero() : points_.front(); }
    Vector3 End() const { return points_.empty() ? Vector3::Zero() : points_.back(); }
    int PointCount() const { return static_cast<int>(points_.size()); }
    PathType Type() const { return type_; }

    /// Moves every point by `offset` (incremental loops continue from the last end).
    void Offset(Vector3 offset);

private:
    Vector3 SegmentPoint(int segment, float u) const;

    std::vector<Vector3> points_;
    std::vector<float> samples_; // cumulative length at each sample, resolution_ per segment
    PathType type_ = PathType::Linear;
    int resolution_ = 1;
    float totalLength_ = 0.0f;
};

} // namespace engine

/*
 * Turns a list of points into a path that gives a position for a fraction of its length. Build
 * walks the segments in resolution_ steps and records the running distance in samples_. Evaluate
 * searches that table for the wanted distance and converts the hit back into a segment and a local
 * parameter. Both get their positions from SegmentPoint, so the measured curve is the one that is
 * walked.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

void TweenPath::Build(std::span<const Vector3> points, PathType type, int resolution) {
    points_.assign(points.begin(), points.end());
    type_ = type;
    // Straight segments are measured exactly with one sample.
    resolution_ = type == PathType::Linear ? 1 : std::max(1, resolution);
    samples_.clear();
    totalLength_ = 0.0f;
    int segments = static_cast<int>(points_.size()) - 1;
    // Fewer than two points leave samples_ empty and the length zero, which Evaluate handles
    // before it searches.
    if (segments < 1) return;
    samples_.push_back(0.0f);
    Vector3 prev = points_[0];
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= resolution_; ++i) {
            Vector3 p = SegmentPoint(s, static_cast<float>(i) / static_cast<float>(resolution_));
            totalLength_ += Vector3::Distance(prev, p);
            samples_.push_back(totalLength_);
            prev = p;
        }
    }
}

// A shift changes no distance between points, so samples_ and totalLength_ stay valid without a
// rebuild.
void TweenPath::Offset(Vector3 offset) {
    for (Vector3& p : points_)
        p += offset;
}

Vector3 TweenPath::SegmentPoint(int segment, float u) const {
    const Vector3& p1 = points_[segment];
    const Vector3& p2 = points_[segment + 1];
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    int last = static_cast<int>(points_.size()) - 1;
    // The ends get mirrored control points, so the curve leaves and arrives along its first and last
    // segment.
    Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
    Vector3 p3 = segment + 2 <= last ? points_[segment + 2] : p2 * 2.0f - p1;
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 TweenPath::Evaluate(float progress) const {
    if (points_.empty()) return Vector3::Zero();
    if (points_.size() == 1 || totalLength_ <= 0.0f)
        return progress < 1.0f ? points_.front() : points_.back();
    progress = Mathf::Clamp01(progress);
    if (progress >= 1.0f) return points_.back();
    float d = progress * totalLength_;
    // First sample at or beyond the distance.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d);
    // At progress 0 the search lands on index 0; raising it to 1 keeps a sample before it to
    // interpolate from.
    int i = std::max(1, static_cast<int>(it - samples_.begin()));
    if (i >= static_cast<int>(samples_.size())) return points_.back();
    float a = samples_[i - 1], b = samples_[i];
    float f = b > a ? (d - a) / (b - a) : 0.0f;
    int sample = i - 1; // sample index within the whole path
    int segment = sample / resolution_;
    // With 4 samples per segment, sample 5 lies in segment 1 with remainder 1, so f = 0.5 gives u
    // = 1.5 / 4 = 0.375.
    float u = (static_cast<float>(sample % resolution_) + f) / static_cast<float>(resolution_);
    return SegmentPoint(segment, u);
}

} // namespace engine

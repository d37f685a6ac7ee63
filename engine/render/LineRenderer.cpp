/*
 * Edits and measures the line's point list. Counts and indices are checked here, so bad ones never
 * reach the vector, and the bounds are worked out from the points on each call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Repeating the last point adds only zero-length segments, so growing the line leaves Length()
    // unchanged until the new points are set.
    Vector3 fill = positions_.empty() ? Vector3::Zero() : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return positions_[index];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warningf("LineRenderer '{}': position index {} out of range ({} points)", Name(), index,
                      PositionCount());
        return;
    }
    positions_[index] = position;
}

float LineRenderer::Length() const {
    float sum = 0;
    for (size_t i = 1; i < positions_.size(); ++i)
        sum += Vector3::Distance(positions_[i - 1], positions_[i]);
    // With two points the closing segment would retrace the only one and double the length.
    if (loop_ && positions_.size() > 2) sum += Vector3::Distance(positions_.back(), positions_.front());
    return sum;
}

Bounds LineRenderer::LocalBounds() const {
    if (positions_.empty()) return Renderer::LocalBounds();
    // Starts from the first point, not an empty box at the origin, which would stretch the bounds
    // to include the origin.
    Bounds b(positions_[0], Vector3::Zero());
    for (const Vector3& p : positions_)
        b.Encapsulate(p);
    float half = std::max(startWidth_, endWidth_) * 0.5f;
    b.extents += Vector3(half, half, half);
    return b;
}

Bounds LineRenderer::WorldBounds() const {
    return useWorldSpace_ ? LocalBounds() : GetBounds();
}

} // namespace engine

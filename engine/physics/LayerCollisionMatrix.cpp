/*
 * Keeps one 32-bit mask per layer, where a set bit means the two layers collide.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerCollisionMatrix::kLayerCount;
}
} // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    Reset();
}

void LayerCollisionMatrix::Reset() {
    collides_.fill(0xFFFFFFFFu);
    IgnoreLayerCollision(0, 12, true);
}

void LayerCollisionMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warningf("Physics: layer pair ({}, {}) is out of range 0..31; ignored", a, b);
        return;
    }
    if (ignore) {
        // Both rows change together to keep the matrix symmetric: from a full matrix, ignoring 0
        // and 12 leaves row 0 at 0xFFFFEFFF and row 12 at 0xFFFFFFFE.
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
}

bool LayerCollisionMatrix::GetIgnoreLayerCollision(int a, int b) const {
    // An invalid layer collides with nothing, which matches the empty mask from CollisionMask.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (collides_[a] & (1u << b)) == 0;
}

uint32_t LayerCollisionMatrix::CollisionMask(int layer) const {
    return ValidLayer(layer) ? collides_[layer] : 0;
}

} // namespace engine

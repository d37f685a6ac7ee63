#pragma once
// Which of the 32 layers collide with which. Symmetric; every pair collides by default
// except layers 0 and 12, which the game turns on only when a level asks for it.

#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix();

    /// Out-of-range layers are ignored (logged).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool Collides(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }
    /// Bit mask of the layers that collide with this one.
    uint32_t CollisionMask(int layer) const;
    void Reset();

private:
    std::array<uint32_t, kLayerCount> collides_{};
};

} // namespace engine

#pragma once
// Shared by the tests that check poses bit for bit against their formulas: bit-equality of floats,
// and a deep chain's levels posed in turn plain, turned, mirrored, flattened and far placed.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <bit>
#include <cstdint>
#include <random>

namespace posetest {

inline bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool SameBits(engine::Vector3 a, engine::Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(engine::Quaternion a, engine::Quaternion b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

/// Poses the chain's `level`-th transform by the level's place in a cycle of five: a plain move (an
/// identity turn and scale), a move and turn, a mirrored scale with a turn, a flattened level (its
/// inverse drops that axis), and a far, tiny and unnormalised pose.
inline void PoseChainLevel(engine::Transform* t, int level, std::mt19937& random) {
    using engine::Quaternion;
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    switch (level % 5) {
    case 0:
        t->SetLocalPosition({any(random), -0.0f, any(random)});
        break;
    case 1:
        t->SetLocalPositionAndRotation(
            {0, any(random), 0}, Quaternion::Euler(any(random) * 60, any(random) * 60, any(random) * 60));
        break;
    case 2:
        t->SetLocalScale({any(random), 1, -any(random)});
        t->SetLocalRotation(Quaternion::Euler(0, 0, any(random) * 30));
        break;
    case 3:
        t->SetLocalScale({1, 0, 1});
        break;
    default:
        t->SetLocalPositionAndRotation({1e-30f, 4e5f, -2.5f}, Quaternion{0.1f, 0.7f, -0.2f, 0.6f});
        break;
    }
}

} // namespace posetest

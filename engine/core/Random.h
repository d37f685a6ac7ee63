#pragma once
// Random numbers. `Random` is the engine's global generator (lives in the current engine, seedable);
// `Rng` is a private generator with the same calls for sources that must not disturb the global one.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(int seed = 0) { InitState(seed); }
    void InitState(int seed);

    /// [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// [min, maxInclusive].
    float Range(float min, float maxInclusive);
    /// [0, 1], both ends included.
    float Value();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();
    Quaternion RotationUniform();
    uint32_t NextUInt();

private:
    uint32_t s_[4] = {};
};

namespace Random {
void InitState(int seed);
int Range(int min, int maxExclusive);
float Range(float min, float maxInclusive);
float Value();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
Vector2 InsideUnitCircle();
Quaternion RotationUniform();
/// The generator behind these calls.
Rng& Generator();
} // namespace Random

} // namespace engine

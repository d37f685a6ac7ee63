#pragma once
// A curve as the data files write it: keyframes with tangents and the wrap modes on both ends. Curve
// types that evaluate (the animation curve) are built from this.
//
//   {"keys": [[0, 0], [1, 1, 2, 0]], "preWrap": "Clamp", "postWrap": "Loop"}
//   each key: [time, value] or [time, value, inTangent, outTangent]
//   or {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}

#include <string>
#include <vector>

namespace engine {

enum class CurveWrap { Clamp, Loop, PingPong, ClampForever };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    /// Slopes (value per second) arriving at and leaving the key. An infinite slope holds the previous
    /// value up to the next key (a step).
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

struct Keyframes {
    std::vector<Keyframe> keys;
    CurveWrap preWrap = CurveWrap::ClampForever;
    CurveWrap postWrap = CurveWrap::ClampForever;
    bool operator==(const Keyframes&) const = default;
};

} // namespace engine

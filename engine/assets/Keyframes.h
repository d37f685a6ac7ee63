#pragma once
// A curve as the data files write it: keyframes with tangents and the wrap modes on both ends. Curve
// types that evaluate (the animation curve) are built from this.
//
//   {"keys": [[0, 0], [1, 1, 2, 0]], "preWrap": "Clamp", "postWrap": "Loop"}
//   each key: [time, value] or [time, value, inTangent, outTangent]
//   or {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}

// One key is the animation curve's own Keyframe, so a file can hold both.
#include "engine/render/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

enum class CurveWrap { Clamp, Loop, PingPong, ClampForever };

struct Keyframes {
    std::vector<Keyframe> keys;
    CurveWrap preWrap = CurveWrap::ClampForever;
    CurveWrap postWrap = CurveWrap::ClampForever;
    bool operator==(const Keyframes&) const = default;
};

} // namespace engine

#pragma once
// AnimationCurve: a float function of time given by keyframes with in and out tangents, evaluated with
// cubic Hermite interpolation between neighbouring keys. Outside the keyed range the wrap modes decide:
// clamp to the end value, loop, or ping-pong. Standalone (no engine state), so tweens, particles and the
// level data can all use it; reads and writes a small JSON form.

#include "engine/assets/Keyframes.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What a curve does before its first and after its last key.
enum class WrapMode {
    Clamp = 0,        // hold the end value (the default)
    Loop = 1,         // repeat the keyed range
    PingPong = 2,     // back and forth over the keyed range
    ClampForever = 3, // same as Clamp for a curve
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (a later key with the same time as an earlier one is
    /// dropped).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat tangents at both ends: a smooth S from start to end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    void SetKeys(std::vector<Keyframe> keys);
    /// Inserts in time order; returns the index, or -1 when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    /// Replaces key `index` (re-sorted); returns its new index, or -1 for a bad index or a time clash.
    int MoveKey(int index, Keyframe key);
    /// False for a bad index.
    bool RemoveKey(int index);
    /// Sets key `index`'s tangents so the curve runs smoothly through it (weight 0 = Catmull-Rom slope).
    void SmoothTangents(int index, float weight);

    WrapMode PreWrapMode() const { return preWrap_; }
    WrapMode PostWrapMode() const { return postWrap_; }
    void SetPreWrapMode(WrapMode mode) { preWrap_ = mode; }
    void SetPostWrapMode(WrapMode mode) { postWrap_ = mode; }

    /// {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":0},...],"preWrapMode":"Clamp",
    /// "postWrapMode":"Loop"}.
    nlohmann::json ToJson() const;
    std::string ToJsonString() const;
    /// Reads the form above. Wrap modes may be names or numbers; missing tangents are 0 and missing wrap
    /// modes Clamp. Nothing on malformed input, with the reason in `error` when given.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json, std::string* error = nullptr);
    static std::optional<AnimationCurve> FromJsonString(const std::string& text,
                                                        std::string* error = nullptr);

    bool operator==(const AnimationCurve&) const = default;

private:
    float WrapTime(float time) const;
    static float Interpolate(const Keyframe& a, const Keyframe& b, float time);

    std::vector<Keyframe> keys_;
    WrapMode preWrap_ = WrapMode::Clamp;
    WrapMode postWrap_ = WrapMode::Clamp;
};

const char* WrapModeName(WrapMode mode);

} // namespace engine

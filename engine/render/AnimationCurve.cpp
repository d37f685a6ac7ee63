/*
 * Evaluates a float curve over keyframes and converts it to and from JSON. Building and editing
 * keep the keys in ascending time order without equal times, and evaluation depends on that for
 * its binary search. A time is first folded into the keyed range by the wrap modes, then the two
 * keys around it are blended. Curves read from JSON go through the same constructor, so their keys
 * are sorted and thinned in the same way.
 */
#include "engine/render/AnimationCurve.h"

#include "engine/json/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Floor, unlike fmod, keeps the result from going negative: t = -0.5 with length 2 gives 1.5. The
// length must not be zero.
float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}

std::optional<WrapMode> ParseWrapMode(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        // The range is checked before the cast, so a number outside the enum never becomes a
        // WrapMode.
        if (v >= 0 && v <= 3) return static_cast<WrapMode>(v);
        return std::nullopt;
    }
    if (!j.is_string()) return std::nullopt;
    const std::string s = j.get<std::string>();
    for (WrapMode m : {WrapMode::Clamp, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever}) {
        if (s == WrapModeName(m)) return m;
    }
    // Accepted on reading as other names for Clamp; such a curve is written back as "Clamp".
    if (s == "Once" || s == "Default") return WrapMode::Clamp;
    return std::nullopt;
}

} // namespace

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
    case WrapMode::Loop:
        return "Loop";
    case WrapMode::PingPong:
        return "PingPong";
    case WrapMode::ClampForever:
        return "ClampForever";
    case WrapMode::Clamp:
        break;
    }
    return "Clamp";
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The sort has to be stable: unique keeps the first key of each run with equal times, which is
    // then the one given first.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero, so the curve shrinks to its start
    // key.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // The slope goes on the two tangents that face the segment, which makes the cubic a straight
    // line. From (0, 0) to (2, 10) the slope is 5 and time 1 gives 5.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

int AnimationCurve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one, which is both where a clash would show and
    // where the key belongs.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= Length()) return -1;
    // Clashes are looked for before anything is erased, so a refused move leaves the curve as it
    // was. The moved key itself is skipped and may keep its time.
    for (int i = 0; i < Length(); ++i) {
        if (i != index && keys_[i].time == key.time) return -1;
    }
    keys_.erase(keys_.begin() + index);
    // The index can change: with keys at 0, 1 and 2, moving key 0 to time 1.5 returns 1.
    return AddKey(key);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= Length() || Length() < 2) return;
    // At either end the missing neighbour is replaced by the key itself, giving a one-sided slope.
    // For the middle of (0, 0), (1, 5), (2, 4) the slope is 4 / 2 = 2; weight 0.5 halves it and
    // weight 1 makes it flat.
    const Keyframe& prev = keys_[std::max(index - 1, 0)];
    const Keyframe& next = keys_[std::min(index + 1, Length() - 1)];
    float dt = next.time - prev.time;
    float slope = dt != 0 ? (next.value - prev.value) / dt : 0.0f;
    slope *= 1.0f - std::clamp(weight, 0.0f, 1.0f);
    keys_[index].inTangent = slope;
    keys_[index].outTangent = slope;
}

float AnimationCurve::WrapTime(float time) const {
    float start = keys_.front().time, end = keys_.back().time;
    float length = end - start;
    // A time inside the range, both ends included, takes Clamp and passes through unchanged, so a
    // looping curve still gives its last key's value exactly at the end.
    WrapMode mode = time < start ? preWrap_ : (time > end ? postWrap_ : WrapMode::Clamp);
    if (length <= 0) return start;
    switch (mode) {
    case WrapMode::Loop:
        // With keys from 1 to 3, time 6 is 5 past the start, which repeats to 1 and gives 2.
        return start + Repeat(time - start, length);
    case WrapMode::PingPong: {
        // One cycle is there and back, hence twice the length. With keys from 0 to 2, time 3 gives
        // 2 - |3 - 2| = 1, on the way back.
        float t = Repeat(time - start, length * 2.0f);
        return start + (length - std::fabs(t - length));
    }
    case WrapMode::Clamp:
    case WrapMode::ClampForever:
        break;
    }
    return std::clamp(time, start, end);
}

float AnimationCurve::Interpolate(const Keyframe& a, const Keyframe& b, float time) {
    float dt = b.time - a.time;
    if (dt <= 0) return a.value;
    // An infinite tangent on either side makes the segment a step that holds a's value. It also
    // keeps infinity out of the products below, where zero times infinity would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // The basis works on t from 0 to 1, while tangents are value per unit of time, so they are
    // multiplied by dt below.
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    // NaN fails every comparison, so it would pass both end checks and send the search beyond the
    // last key.
    if (std::isnan(time)) return keys_.front().value;
    float t = WrapTime(time);
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The end checks leave t strictly between the first and last key, so b exists and has a key
    // before it. A time exactly on an inner key makes that key a, so a step takes its new value
    // right at the key.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(t, 0), ByTime);
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    return Interpolate(a, b, t);
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    // JSON has no infinity: a step tangent is written as the string "Infinity".
    auto tangent = [](float v) -> nlohmann::json {
        if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        return v;
    };
    for (const Keyframe& k : keys_) {
        keys.push_back({{"time", k.time},
                        {"value", k.value},
                        {"inTangent", tangent(k.inTangent)},
                        {"outTangent", tangent(k.outTangent)}});
    }
    return {
        {"keys", keys}, {"preWrapMode", WrapModeName(preWrap_)}, {"postWrapMode", WrapModeName(postWrap_)}};
}

std::string AnimationCurve::ToJsonString() const {
    return ToJson().dump();
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<AnimationCurve> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("curve is not an object");
    auto keysIt = json.find("keys");
    if (keysIt == json.end() || !keysIt->is_array()) return fail("curve has no \"keys\" array");

    // A missing field gives the fallback and leaves ok alone; a present one of the wrong kind
    // clears it. Since ok is never set back to true, one flag serves all four reads of a key.
    auto number = [](const nlohmann::json& k, const char* name, float fallback, bool& ok) -> float {
        auto it = k.find(name);
        if (it == k.end()) return fallback;
        if (it->is_number()) return it->get<float>();
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        }
        ok = false;
        return fallback;
    };

    std::vector<Keyframe> keys;
    for (const auto& k : *keysIt) {
        if (!k.is_object() || !k.contains("time") || !k.contains("value"))
            return fail("a key needs \"time\" and \"value\"");
        bool ok = true;
        Keyframe key(number(k, "time", 0, ok), number(k, "value", 0, ok), number(k, "inTangent", 0, ok),
                     number(k, "outTangent", 0, ok));
        // The reader accepts "Infinity" for any field, but just the tangents may keep it; time and
        // value must be finite.
        if (!ok || !std::isfinite(key.time) || !std::isfinite(key.value))
            return fail("a key holds a bad number");
        keys.push_back(key);
    }
    AnimationCurve curve(std::move(keys));
    // An absent mode stays at the curve's default, Clamp, while an unknown one rejects the whole
    // curve.
    for (auto [name, setter] : {std::pair{"preWrapMode", &AnimationCurve::SetPreWrapMode},
                                std::pair{"postWrapMode", &AnimationCurve::SetPostWrapMode}}) {
        auto it = json.find(name);
        if (it == json.end()) continue;
        auto mode = ParseWrapMode(*it);
        if (!mode) return fail(std::string("unknown ") + name);
        (curve.*setter)(*mode);
    }
    return curve;
}

std::optional<AnimationCurve> AnimationCurve::FromJsonString(const std::string& text, std::string* error) {
    nlohmann::json j = json::Parse(text, "animation curve");
    // Tested here so that broken text gets its own reason; FromJson would report that the curve is
    // not an object.
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return FromJson(j, error);
}

} // namespace engine

/*
 * Turns JSON values from data files into floats, colours and animation curves, and words the
 * errors for values that do not fit. The curve reader hands each key to ReadKey, which uses
 * ReadFloats or ToFloat for its numbers. Each level puts its own place in front of the error from
 * below, so a bad key reads like "keys[2]: a key needs "time"". The colour and curve readers write
 * their result only once the whole input has been accepted.
 */
#include "engine/assets/FieldCodec.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace engine {

std::string DescribeJson(const Json& value) {
    std::string text = value.dump();
    // Long values are cut to 37 characters plus three dots, 40 in all, so that a whole list or
    // object cannot flood an error line.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool " + text;
    case Json::value_t::string:
        return "a string " + text;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number " + text;
    case Json::value_t::array:
        return "a list " + text;
    case Json::value_t::object:
        return "an object " + text;
    default:
        return text;
    }
}

namespace detail {

// The caller must have checked that j is a number, as get<double> throws on other kinds. The range
// is tested while the value is still a double, because converting one beyond the float range is
// undefined: 1e39 is refused, 1e38 passes.
bool ToFloat(const Json& j, float& out) {
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

// out needs room for maxCount floats. On failure the numbers before the bad one may already be
// written, while count is set only on success.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                std::string& error) {
    const std::string wanted = minCount == maxCount
                                   ? std::to_string(minCount)
                                   : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        error = "expected a list of " + wanted + " numbers, got " + DescribeJson(j);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error = "expected a list of " + wanted + " numbers, got " + DescribeJson(j);
            return false;
        }
        if (!ToFloat(j[i], out[i])) {
            error = "the number " + j[i].dump() + " is out of range";
            return false;
        }
    }
    count = j.size();
    return true;
}

bool ReadHexColor(std::string_view text, Color& out, std::string& error) {
    auto bad = [&] {
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + std::string(text) + "\"";
        return false;
    };
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return bad();
    // Alpha starts at 1 and is replaced only by the nine-character form, whose fourth pair of
    // digits reaches channels[3].
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            // tolower is undefined for negative values other than EOF, which a plain char can hold
            // for non-ASCII text, hence the cast to unsigned char.
            char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            int digit = ch >= '0' && ch <= '9' ? ch - '0' : (ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1);
            if (digit < 0) return bad();
            byte = byte * 16 + digit;
        }
        // For "#FF8000" the bytes are 255, 128 and 0, which give 1, about 0.502 and 0.
        channels[c] = static_cast<float>(byte) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace detail

namespace {

// A key can be a list or an object. The object form writes straight into key, so a failure can
// leave it half filled, and a tangent that is not named keeps the value key came with.
bool ReadKey(const Json& j, Keyframe& key, std::string& error) {
    if (j.is_array()) {
        float v[4] = {0, 0, 0, 0};
        std::size_t n = 0;
        // Three numbers would be a time, a value and only one tangent, so that size is refused
        // here. Passing the exact size as both limits then makes ReadFloats ask for just that
        // many.
        if (j.size() == 2 || j.size() == 4) {
            if (!detail::ReadFloats(j, v, j.size(), j.size(), n, error)) return false;
            // With two numbers, v[2] and v[3] are still zero, so both tangents are flat.
            key = {v[0], v[1], v[2], v[3]};
            return true;
        }
        error = "a key is [time, value] or [time, value, inTangent, outTangent], got " + DescribeJson(j);
        return false;
    }
    if (j.is_object()) {
        float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        const char* names[] = {"time", "value", "inTangent", "outTangent"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                // Only the first two names, time and value, are required.
                if (i < 2) {
                    error = std::string("a key needs \"") + names[i] + "\"";
                    return false;
                }
                continue;
            }
            if (!it->is_number()) {
                error = std::string("\"") + names[i] + "\" must be a number, got " + DescribeJson(*it);
                return false;
            }
            if (!detail::ToFloat(*it, *slots[i])) {
                error = std::string("\"") + names[i] + "\" is out of range: " + it->dump();
                return false;
            }
        }
        return true;
    }
    error = "expected a key, got " + DescribeJson(j);
    return false;
}

} // namespace

bool FieldCodec<Keyframes>::Read(const Json& j, Keyframes& out, std::string& error,
                                 const FieldReport& report) {
    // The wrap names are filled in on first use, and only if nobody has set them before, so names
    // registered earlier stay in force.
    if (!EnumNames<CurveWrap>::IsSet())
        EnumNames<CurveWrap>::Set({{"Clamp", CurveWrap::Clamp},
                                   {"Loop", CurveWrap::Loop},
                                   {"PingPong", CurveWrap::PingPong},
                                   {"ClampForever", CurveWrap::ClampForever}});
    const Json* keys = &j;
    // Everything is gathered in this local curve, so out keeps its old value when a later key or
    // wrap mode turns out to be bad.
    Keyframes curve;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) {
            error = "a curve needs \"keys\"";
            return false;
        }
        keys = &*it;
        // Each wrap mode is optional; one that is absent keeps the default of a new Keyframes. A
        // bare list of keys has no place for them and gets both defaults.
        for (auto [name, slot] :
             {std::pair{"preWrap", &curve.preWrap}, std::pair{"postWrap", &curve.postWrap}}) {
            auto w = j.find(name);
            if (w == j.end()) continue;
            std::string wrapError;
            if (!FieldCodec<CurveWrap>::Read(*w, *slot, wrapError, report)) {
                error = std::string(name) + ": " + wrapError;
                return false;
            }
        }
    }
    if (!keys->is_array()) {
        error = "expected a curve (a list of keys or {\"keys\": [...]}), got " + DescribeJson(j);
        return false;
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        std::string keyError;
        if (!ReadKey((*keys)[i], key, keyError)) {
            error = "keys[" + std::to_string(i) + "]: " + keyError;
            return false;
        }
        // Equal times are allowed, which lets a curve jump: times 0, 0.5, 0.5 pass, while 0, 0.5,
        // 0.4 fail at keys[2]. An empty list never gets here and gives a curve without keys.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            error = "keys[" + std::to_string(i) + "]: the times must not go down";
            return false;
        }
        curve.keys.push_back(key);
    }
    out = std::move(curve);
    return true;
}

} // namespace engine

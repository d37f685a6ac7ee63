/*
 * Each reader takes the same path: a parent that is not an object or lacks the field gives the
 * fallback silently, a value that passes the type and range tests is returned at once, and
 * whatever is left falls through to the log line and the fallback. The type is tested before get,
 * because get throws on a mismatch.
 */
#include "game/core/TableFields.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>

namespace StudioZorvik::TableFields {

namespace {
std::string Shown(const nlohmann::json& value) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw here, in the middle of reporting an error.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Sizes are in bytes: a 41-byte dump becomes 37 bytes plus three dots, 40 in all.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}
} // namespace

std::string Text(const nlohmann::json& obj, std::string_view field, std::string_view origin,
                 std::string_view where, std::string fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    engine::Log::Errorf("{}: {}\"{}\" must be a text, got {}; using \"{}\"", origin, where, field, Shown(*it),
                        fallback);
    return fallback;
}

float Number(const nlohmann::json& obj, std::string_view field, std::string_view origin,
             std::string_view where, float fallback, float lowest, float highest) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    if (it->is_number()) {
        const double v = it->get<double>();
        // The range is tested in double, before narrowing, so 1e300 is rejected rather than cast
        // to a float that cannot hold it.
        if (std::isfinite(v) && v >= lowest && v <= highest) return static_cast<float>(v);
    }
    engine::Log::Errorf("{}: {}\"{}\" must be a number from {} to {}, got {}; using {}", origin, where, field,
                        lowest, highest, Shown(*it), fallback);
    return fallback;
}

int Integer(const nlohmann::json& obj, std::string_view field, std::string_view origin,
            std::string_view where, int fallback, int lowest, int highest) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    // Compared wide: a 64-bit value is never narrowed before the check.
    if (it->is_number_unsigned()) {
        const std::uint64_t u = it->get<std::uint64_t>();
        // A negative highest must be ruled out first: cast to unsigned, -1 would become 2^64 - 1
        // and let every u through. Passing the upper bound also makes the signed cast below exact.
        if (highest >= 0 && u <= static_cast<std::uint64_t>(highest) &&
            static_cast<std::int64_t>(u) >= lowest)
            return static_cast<int>(u);
    } else if (it->is_number_integer()) {
        const std::int64_t v = it->get<std::int64_t>();
        if (v >= lowest && v <= highest) return static_cast<int>(v);
    }
    engine::Log::Errorf("{}: {}\"{}\" must be a whole number from {} to {}, got {}; using {}", origin, where,
                        field, lowest, highest, Shown(*it), fallback);
    return fallback;
}

bool Flag(const nlohmann::json& obj, std::string_view field, std::string_view origin, std::string_view where,
          bool fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    engine::Log::Errorf("{}: {}\"{}\" must be true or false, got {}; using {}", origin, where, field,
                        Shown(*it), fallback);
    return fallback;
}

const nlohmann::json& List(const nlohmann::json& doc, std::string_view field, std::string_view origin) {
    // Static because a reference is returned: the empty list must outlive the call.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!doc.is_object()) return empty;
    auto it = doc.find(field);
    if (it == doc.end()) return empty;
    // Refers into doc, so the result is valid only while doc lives unchanged.
    if (it->is_array()) return *it;
    engine::Log::Errorf("{}: \"{}\" must be a list, got {}; left empty", origin, field, Shown(*it));
    return empty;
}

} // namespace StudioZorvik::TableFields

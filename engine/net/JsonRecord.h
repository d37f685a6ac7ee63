#pragma once
// Plain JSON records. A record is a struct whose fields are listed once, after it, in the same namespace:
//
//     struct SendScoreRequest { std::string leaderboard_id; std::string user_id; int score = 0; };
//     HR_JSON_RECORD(SendScoreRequest, leaderboard_id, user_id, score)
//
// WriteJson writes the fields by name, in the listed order, compactly (the text is what gets signed).
// ReadJson reads by name: unknown keys are ignored, missing keys (and JSON null) leave the zero value,
// an empty body gives "no record", text that is not JSON (or nested deeper than 64) or a value of the wrong
// kind gives "invalid", and so does a number that the field's type cannot hold exactly (integers) or at all
// (floating point).
// Field types: bool, integers, floating point, std::string, std::optional<T> (null when empty),
// std::vector<T>, nested records and nlohmann::ordered_json (kept as it is).

#include <nlohmann/json.hpp>

#include "engine/json/JsonParse.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

namespace json_detail {

template <class Record, class Member> struct Field {
    const char* name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> MakeField(const char* name, Member Record::*m) {
    return {name, m};
}

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

/// The integer of a JSON number that the field's type holds exactly; anything else is an invalid field
/// (never wrapped or cut: 4294967297 is no unsigned 32-bit value, -1 no unsigned one).
template <class T> T CheckedInteger(const OrderedJson& in, const std::string& path) {
    if (!in.is_number_integer()) throw DecodeError(path + ": expected an integer");
    if (in.is_number_unsigned()) {
        const auto number = in.template get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw DecodeError(path + ": integer out of range");
        return static_cast<T>(number);
    }
    const auto number = in.template get<std::int64_t>();
    if (std::cmp_less(number, std::numeric_limits<T>::min()) ||
        std::cmp_greater(number, std::numeric_limits<T>::max()))
        throw DecodeError(path + ": integer out of range");
    return static_cast<T>(number);
}

} // namespace json_detail

template <class T>
concept JsonRecordType = requires(const T* p) {
    HrJsonFields(p);
};

template <class T> void EncodeJson(OrderedJson& out, const T& value);
template <class T> void DecodeJson(const OrderedJson& in, T& value, const std::string& path);

template <class T> void EncodeJson(OrderedJson& out, const T& value) {
    if constexpr (JsonRecordType<T>) {
        out = OrderedJson::object();
        std::apply([&](const auto&... f) { ((EncodeJson(out[f.name], value.*(f.member))), ...); },
                   HrJsonFields(static_cast<const T*>(nullptr)));
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (value)
            EncodeJson(out, *value);
        else
            out = nullptr;
    } else if constexpr (json_detail::IsVector<T>::value) {
        out = OrderedJson::array();
        for (const auto& item : value) {
            OrderedJson j;
            EncodeJson(j, item);
            out.push_back(std::move(j));
        }
    } else if constexpr (std::is_same_v<T, OrderedJson>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                      "unsupported JSON field type");
        out = value;
    }
}

template <class T> void DecodeJson(const OrderedJson& in, T& value, const std::string& path) {
    using json_detail::DecodeError;
    if constexpr (std::is_same_v<T, OrderedJson>) {
        value = in;
    } else if constexpr (json_detail::IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
        } else {
            typename T::value_type inner{};
            DecodeJson(in, inner, path);
            value = std::move(inner);
        }
    } else if (in.is_null()) {
        value = T{}; // null reads as the zero value
    } else if constexpr (JsonRecordType<T>) {
        if (!in.is_object()) throw DecodeError(path + ": expected an object");
        std::apply(
            [&](const auto&... f) {
                [[maybe_unused]] auto one = [&](const auto& field) {
                    auto it = in.find(field.name);
                    if (it != in.end()) DecodeJson(*it, value.*(field.member), path + "." + field.name);
                };
                (one(f), ...);
            },
            HrJsonFields(static_cast<const T*>(nullptr)));
    } else if constexpr (json_detail::IsVector<T>::value) {
        if (!in.is_array()) throw DecodeError(path + ": expected an array");
        value.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            typename T::value_type item{};
            DecodeJson(in[i], item, path + "[" + std::to_string(i) + "]");
            value.push_back(std::move(item));
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) throw DecodeError(path + ": expected a string");
        value = in.template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) throw DecodeError(path + ": expected true or false");
        value = in.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(json_detail::CheckedInteger<std::underlying_type_t<T>>(in, path));
    } else if constexpr (std::is_integral_v<T>) {
        value = json_detail::CheckedInteger<T>(in, path);
    } else {
        static_assert(std::is_floating_point_v<T>, "unsupported JSON field type");
        if (!in.is_number()) throw DecodeError(path + ": expected a number");
        const double number = in.template get<double>();
        if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            throw DecodeError(path + ": number out of range");
        value = static_cast<T>(number);
    }
}

/// Compact JSON text of a record (or of any supported value).
template <class T> std::string WriteJson(const T& value) {
    OrderedJson j;
    EncodeJson(j, value);
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

enum class JsonReadStatus { Record, NoRecord, Invalid };

template <class T> struct JsonReadResult {
    JsonReadStatus status = JsonReadStatus::NoRecord;
    T value{};
    /// Why the text was invalid; empty otherwise.
    std::string error;

    bool HasRecord() const { return status == JsonReadStatus::Record; }
    bool IsInvalid() const { return status == JsonReadStatus::Invalid; }
};

/// Reads a reply body. Never throws.
template <class T> JsonReadResult<T> ReadJson(std::string_view text) {
    JsonReadResult<T> result;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return result;
    OrderedJson j = json::Parse<OrderedJson>(text, "reply");
    if (j.is_discarded()) {
        result.status = JsonReadStatus::Invalid;
        result.error = "not valid JSON";
        return result;
    }
    if (j.is_null()) return result;
    try {
        DecodeJson(j, result.value, "$");
        result.status = JsonReadStatus::Record;
    } catch (const std::exception& ex) {
        result.status = JsonReadStatus::Invalid;
        result.error = ex.what();
        result.value = T{};
    }
    return result;
}

} // namespace engine

#define HR_JSON_PARENS ()
#define HR_JSON_EXPAND(...) HR_JSON_EXPAND3(HR_JSON_EXPAND3(HR_JSON_EXPAND3(HR_JSON_EXPAND3(__VA_ARGS__))))
#define HR_JSON_EXPAND3(...) HR_JSON_EXPAND2(HR_JSON_EXPAND2(HR_JSON_EXPAND2(HR_JSON_EXPAND2(__VA_ARGS__))))
#define HR_JSON_EXPAND2(...) HR_JSON_EXPAND1(HR_JSON_EXPAND1(HR_JSON_EXPAND1(HR_JSON_EXPAND1(__VA_ARGS__))))
#define HR_JSON_EXPAND1(...) __VA_ARGS__
#define HR_JSON_FOR_EACH(macro, ...) __VA_OPT__(HR_JSON_EXPAND(HR_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define HR_JSON_FOR_EACH_STEP(macro, first, ...)                                                             \
    macro(first) __VA_OPT__(HR_JSON_FOR_EACH_AGAIN HR_JSON_PARENS(macro, __VA_ARGS__))
#define HR_JSON_FOR_EACH_AGAIN() HR_JSON_FOR_EACH_STEP
#define HR_JSON_FIELD(f) ::engine::json_detail::MakeField(#f, &HrRecord::f),

/// Lists a record's JSON fields in order; place it after the struct, in the struct's namespace.
#define HR_JSON_RECORD(Type, ...)                                                                            \
    [[maybe_unused]] inline auto HrJsonFields(const Type*) {                                                 \
        using HrRecord = Type;                                                                               \
        return std::tuple{HR_JSON_FOR_EACH(HR_JSON_FIELD, __VA_ARGS__)};                                     \
    }

#pragma once
// Reading one field value from the JSON of a data file. FieldCodec<V>::Read turns a JSON value into V
// and returns false with a reason when the value does not fit; the caller then keeps the default.
//
// Supported: bool, integers, float, double, std::string, Vector2/3/4, Quaternion ([x,y,z] Euler degrees
// or [x,y,z,w]), Color ([r,g,b] / [r,g,b,a] or "#RRGGBB" / "#RRGGBBAA"), enumerations with a name
// table (EnumNames<E>::Set), Keyframes, structs bound with StructFields<S>, and std::vector of all of
// these. Other modules add their own types by specialising FieldCodec.

#include "engine/assets/Keyframes.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

/// Collects what went wrong below a field that still loads (bad members of a struct).
struct FieldReport {
    /// Called with the path below the field ("items[2].speed") and the reason.
    std::function<void(const std::string& path, const std::string& reason)> problem;
    void Problem(const std::string& path, const std::string& reason) const {
        if (problem) problem(path, reason);
    }
};

template <class V> struct FieldCodec; // specialised per type below

/// A short description of a JSON value for error lines: `a string "abc"`, `a number 3`.
std::string DescribeJson(const Json& value);

template <class V>
concept ReadableField = requires(const Json& j, V& v, std::string& error, const FieldReport& report) {
    { FieldCodec<V>::Read(j, v, error, report) } -> std::same_as<bool>;
};

/// Names of an enumeration's values, set once by whoever registers the type.
template <class E>
requires std::is_enum_v<E>
class EnumNames {
public:
    static void Set(std::vector<std::pair<std::string, E>> table) { Table() = std::move(table); }
    static bool IsSet() { return !Table().empty(); }
    static const E* Find(std::string_view name) {
        for (const auto& [n, v] : Table())
            if (n == name) return &v;
        return nullptr;
    }
    static const E* FindValue(long long value) {
        for (const auto& [n, v] : Table())
            if (static_cast<long long>(v) == value) return &v;
        return nullptr;
    }
    static std::string NameOf(E value) {
        for (const auto& [n, v] : Table())
            if (v == value) return n;
        return {};
    }
    static std::string AllNames() {
        std::string out;
        for (const auto& [n, v] : Table())
            out += (out.empty() ? "" : ", ") + n;
        return out;
    }

private:
    static std::vector<std::pair<std::string, E>>& Table() {
        static std::vector<std::pair<std::string, E>> table;
        return table;
    }
};

/// Members of a plain struct that appears inside component fields (a list of level rows, ...).
template <class S> class StructFields {
public:
    using Reader = std::function<bool(const Json&, S&, std::string&, const FieldReport&)>;
    template <class V>
    requires ReadableField<V> StructFields& Field(std::string name, V S::*member) {
        Reader read = [member](const Json& j, S& s, std::string& error, const FieldReport& report) {
            V value = s.*member;
            if (!FieldCodec<V>::Read(j, value, error, report)) return false;
            s.*member = std::move(value);
            return true;
        };
        // Binding a name again replaces it, so binding twice is harmless.
        for (Member& existing : members_)
            if (existing.name == name) {
                existing.read = std::move(read);
                return *this;
            }
        members_.push_back({std::move(name), std::move(read)});
        return *this;
    }
    static StructFields& Bind() {
        static StructFields fields;
        return fields;
    }
    static bool IsBound() { return !Bind().members_.empty(); }

    /// Every member present is read; a bad one keeps its value and is reported, the rest still load.
    static bool Read(const Json& j, S& s, std::string& error, const FieldReport& report) {
        if (!j.is_object()) {
            error = "expected an object, got " + DescribeJson(j);
            return false;
        }
        for (const auto& member : Bind().members_) {
            auto it = j.find(member.name);
            if (it == j.end()) continue;
            std::string memberError;
            FieldReport inner{[&](const std::string& path, const std::string& reason) {
                report.Problem(member.name + (path.starts_with('[') ? "" : ".") + path, reason);
            }};
            if (!member.read(*it, s, memberError, inner)) report.Problem(member.name, memberError);
        }
        return true;
    }

private:
    struct Member {
        std::string name;
        Reader read;
    };
    std::vector<Member> members_;
};

namespace detail {
/// A JSON number as a finite float; false when it is beyond a float's range.
bool ToFloat(const Json& j, float& out);
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                std::string& error);
bool ReadHexColor(std::string_view text, Color& out, std::string& error);
} // namespace detail

template <> struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, std::string& error, const FieldReport&) {
        if (!j.is_boolean()) {
            error = "expected true or false, got " + DescribeJson(j);
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> {
    static bool Read(const Json& j, I& out, std::string& error, const FieldReport&) {
        long double v = 0;
        if (j.is_number_integer()) {
            v = j.is_number_unsigned() ? static_cast<long double>(j.get<unsigned long long>())
                                       : static_cast<long double>(j.get<long long>());
        } else if (j.is_number_float() && std::isfinite(j.get<double>()) &&
                   std::trunc(j.get<double>()) == j.get<double>()) {
            v = static_cast<long double>(j.get<double>());
        } else {
            error = "expected a whole number, got " + DescribeJson(j);
            return false;
        }
        if (v < static_cast<long double>(std::numeric_limits<I>::min()) ||
            v > static_cast<long double>(std::numeric_limits<I>::max())) {
            error = "the number " + j.dump() + " is out of range";
            return false;
        }
        out = static_cast<I>(v);
        return true;
    }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> {
    static bool Read(const Json& j, F& out, std::string& error, const FieldReport&) {
        if (!j.is_number()) {
            error = "expected a number, got " + DescribeJson(j);
            return false;
        }
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<F>::max())) {
            error = "the number " + j.dump() + " is out of range";
            return false;
        }
        out = static_cast<F>(v);
        return true;
    }
};

template <> struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, std::string& error, const FieldReport&) {
        if (!j.is_string()) {
            error = "expected a string, got " + DescribeJson(j);
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

template <> struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& out, std::string& error, const FieldReport&) {
        float v[2];
        std::size_t n = 0;
        if (!detail::ReadFloats(j, v, 2, 2, n, error)) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <> struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& out, std::string& error, const FieldReport&) {
        float v[3];
        std::size_t n = 0;
        if (!detail::ReadFloats(j, v, 3, 3, n, error)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <> struct FieldCodec<Vector4> {
    static bool Read(const Json& j, Vector4& out, std::string& error, const FieldReport&) {
        float v[4];
        std::size_t n = 0;
        if (!detail::ReadFloats(j, v, 4, 4, n, error)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

template <> struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& out, std::string& error, const FieldReport&) {
        float v[4];
        std::size_t n = 0;
        if (!detail::ReadFloats(j, v, 3, 4, n, error)) return false;
        out = n == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion(v[0], v[1], v[2], v[3]);
        return true;
    }
};

template <> struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& out, std::string& error, const FieldReport&) {
        if (j.is_string()) return detail::ReadHexColor(j.get<std::string>(), out, error);
        float v[4];
        std::size_t n = 0;
        if (!detail::ReadFloats(j, v, 3, 4, n, error)) return false;
        out = Color(v[0], v[1], v[2], n == 4 ? v[3] : 1.0f);
        return true;
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static bool Read(const Json& j, E& out, std::string& error, const FieldReport&) {
        const E* found = nullptr;
        if (j.is_string()) {
            found = EnumNames<E>::Find(j.get<std::string>());
            if (!found) error = "unknown name " + j.dump() + " (known: " + EnumNames<E>::AllNames() + ")";
        } else if (j.is_number_integer()) {
            found = EnumNames<E>::IsSet() ? EnumNames<E>::FindValue(j.get<long long>()) : nullptr;
            if (!found) error = "no value " + j.dump() + " in this enumeration";
        } else {
            error = "expected a name, got " + DescribeJson(j);
        }
        if (!found) return false;
        out = *found;
        return true;
    }
};

template <> struct FieldCodec<Keyframes> {
    static bool Read(const Json& j, Keyframes& out, std::string& error, const FieldReport& report);
};

template <class V>
requires ReadableField<V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const Json& j, std::vector<V>& out, std::string& error, const FieldReport& report) {
        if (!j.is_array()) {
            error = "expected a list, got " + DescribeJson(j);
            return false;
        }
        std::vector<V> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string itemError;
            const std::string index = "[" + std::to_string(i) + "]";
            FieldReport inner{[&](const std::string& path, const std::string& reason) {
                report.Problem(index + (path.starts_with('[') ? "" : ".") + path, reason);
            }};
            if (!FieldCodec<V>::Read(j[i], values[i], itemError, inner)) {
                error = index + ": " + itemError;
                return false;
            }
        }
        out = std::move(values);
        return true;
    }
};

/// Plain structs whose members are bound with StructFields<S>::Bind().Field(...).
template <class S>
requires(std::is_class_v<S>&& std::is_aggregate_v<S>) struct FieldCodec<S> {
    static bool Read(const Json& j, S& out, std::string& error, const FieldReport& report) {
        if (!StructFields<S>::IsBound()) {
            error = "this kind of struct has no bound fields";
            return false;
        }
        return StructFields<S>::Read(j, out, error, report);
    }
};

} // namespace engine

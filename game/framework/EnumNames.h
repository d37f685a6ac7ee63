#pragma once
// Names of enumeration values, from one table per enumeration.
//
// Declare an enumeration together with its table:
//     ZORVIK_ENUM(LogType, std::uint8_t, Undefined, Log, Warning = 2, Error);
// or give a table to an enumeration declared elsewhere (same namespace as the enumeration):
//     ZORVIK_ENUM_NAMES(GameStatus, MainPanel, InGame, Shop);
// Inside a class, ZORVIK_NESTED_ENUM / ZORVIK_NESTED_ENUM_NAMES do the same.
//
// Then, for any such enumeration E:
//     EnumNames::ToString(value)     the value's name, or its decimal text when it has none
//     EnumNames::Parse<E>(text)      the value of a name (or of a decimal text), std::nullopt otherwise
//     EnumNames::Count<E>()          how many named values
//     EnumNames::Names<E>()          the names in value order
//     EnumNames::Values<E>()         the values in value order

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace EnumNames {

template <class E> struct Entry {
    E value;
    std::string_view name;
};

namespace detail {

// Lets "Name = 5" in a value list read as the enumerator's value: the cast keeps the value, the
// assignment that follows is swallowed.
template <class U> struct IgnoreAssign {
    U value;
    template <class E>
    requires std::is_enum_v<E>
    constexpr IgnoreAssign(E e) : value(static_cast<U>(e)) {}
    template <class Any> constexpr const IgnoreAssign& operator=(const Any&) const { return *this; }
};

// "Name = 5" -> "Name".
constexpr std::string_view TrimName(std::string_view s) {
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '=' && s[end] != '\t')
        ++end;
    return s.substr(0, end);
}

template <class E, std::size_t N>
constexpr std::array<Entry<E>, N> MakeTable(const std::array<std::underlying_type_t<E>, N>& values,
                                            const std::array<std::string_view, N>& names) {
    std::array<Entry<E>, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = {static_cast<E>(values[i]), TrimName(names[i])};
    // Value order; equal values keep their declaration order (insertion sort: stable and constexpr).
    using U = std::underlying_type_t<E>;
    for (std::size_t i = 1; i < N; ++i) {
        for (std::size_t j = i; j > 0 && static_cast<U>(table[j].value) < static_cast<U>(table[j - 1].value);
             --j) {
            Entry<E> t = table[j];
            table[j] = table[j - 1];
            table[j - 1] = t;
        }
    }
    return table;
}

// The table of E, found by argument-dependent lookup of the function the macros define.
template <class E> constexpr auto TableOf() {
    return ZorvikEnumTable(static_cast<E*>(nullptr));
}

} // namespace detail

template <class E>
concept Named = std::is_enum_v<E> && requires(E* p) {
    ZorvikEnumTable(p);
};

template <Named E> constexpr std::size_t Count() {
    return detail::TableOf<E>().size();
}

template <Named E> inline constexpr auto kTable = detail::TableOf<E>();

/// The table in value order: entries of {value, name}.
template <Named E> constexpr const auto& Table() {
    return kTable<E>;
}

template <Named E> std::vector<std::string_view> Names() {
    std::vector<std::string_view> out;
    for (const auto& e : Table<E>())
        out.push_back(e.name);
    return out;
}

template <Named E> std::vector<E> Values() {
    std::vector<E> out;
    for (const auto& e : Table<E>())
        out.push_back(e.value);
    return out;
}

/// True when the value has a name in the table.
template <Named E> constexpr bool IsDefined(E value) {
    for (const auto& e : Table<E>())
        if (e.value == value) return true;
    return false;
}

/// The value's name; a value without a name gives its decimal text.
template <Named E> std::string ToString(E value) {
    for (const auto& e : Table<E>())
        if (e.value == value) return std::string(e.name);
    using U = std::underlying_type_t<E>;
    return std::to_string(static_cast<std::conditional_t<std::is_signed_v<U>, long long, unsigned long long>>(
        static_cast<U>(value)));
}

/// The value of an exact name, or of a decimal text; std::nullopt otherwise.
template <Named E> std::optional<E> Parse(std::string_view text) {
    for (const auto& e : Table<E>())
        if (e.name == text) return e.value;
    using U = std::underlying_type_t<E>;
    U number{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, number);
    if (first != last && ec == std::errc() && ptr == last) return static_cast<E>(number);
    return std::nullopt;
}

/// Parse with a fallback.
template <Named E> E ParseOr(std::string_view text, E fallback) {
    return Parse<E>(text).value_or(fallback);
}

} // namespace EnumNames

// --- macro plumbing: apply a macro to every argument ---
#define ZORVIK_PP_EXPAND(...)                                                                                \
    ZORVIK_PP_EXPAND4(ZORVIK_PP_EXPAND4(ZORVIK_PP_EXPAND4(ZORVIK_PP_EXPAND4(__VA_ARGS__))))
#define ZORVIK_PP_EXPAND4(...)                                                                               \
    ZORVIK_PP_EXPAND3(ZORVIK_PP_EXPAND3(ZORVIK_PP_EXPAND3(ZORVIK_PP_EXPAND3(__VA_ARGS__))))
#define ZORVIK_PP_EXPAND3(...)                                                                               \
    ZORVIK_PP_EXPAND2(ZORVIK_PP_EXPAND2(ZORVIK_PP_EXPAND2(ZORVIK_PP_EXPAND2(__VA_ARGS__))))
#define ZORVIK_PP_EXPAND2(...)                                                                               \
    ZORVIK_PP_EXPAND1(ZORVIK_PP_EXPAND1(ZORVIK_PP_EXPAND1(ZORVIK_PP_EXPAND1(__VA_ARGS__))))
#define ZORVIK_PP_EXPAND1(...) __VA_ARGS__
#define ZORVIK_PP_PARENS ()
#define ZORVIK_PP_FOR_EACH(macro, ctx, ...)                                                                  \
    __VA_OPT__(ZORVIK_PP_EXPAND(ZORVIK_PP_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
#define ZORVIK_PP_FOR_EACH_HELPER(macro, ctx, a1, ...)                                                       \
    macro(ctx, a1) __VA_OPT__(ZORVIK_PP_FOR_EACH_AGAIN ZORVIK_PP_PARENS(macro, ctx, __VA_ARGS__))
#define ZORVIK_PP_FOR_EACH_AGAIN() ZORVIK_PP_FOR_EACH_HELPER

#define ZORVIK_ENUM_VALUE_(E, x) (::EnumNames::detail::IgnoreAssign<std::underlying_type_t<E>>)E::x,
#define ZORVIK_ENUM_NAME_(E, x) std::string_view(#x),

#define ZORVIK_ENUM_TABLE_BODY_(E, ...)                                                                      \
    {                                                                                                        \
        constexpr std::array values{ZORVIK_PP_FOR_EACH(ZORVIK_ENUM_VALUE_, E, __VA_ARGS__)};                 \
        constexpr std::array<std::string_view, values.size()> names{                                         \
            ZORVIK_PP_FOR_EACH(ZORVIK_ENUM_NAME_, E, __VA_ARGS__)};                                          \
        std::array<std::underlying_type_t<E>, values.size()> raw{};                                          \
        for (std::size_t i = 0; i < values.size(); ++i)                                                      \
            raw[i] = values[i].value;                                                                        \
        return ::EnumNames::detail::MakeTable<E>(raw, names);                                                \
    }

/// Table for an enumeration declared earlier in the same namespace.
#define ZORVIK_ENUM_NAMES(E, ...)                                                                            \
    [[maybe_unused]] constexpr auto ZorvikEnumTable(E*)                                                      \
        ZORVIK_ENUM_TABLE_BODY_(E, __VA_ARGS__) static_assert(true)

/// Table for an enumeration declared earlier in the same class.
#define ZORVIK_NESTED_ENUM_NAMES(E, ...)                                                                     \
    friend constexpr auto ZorvikEnumTable(E*) ZORVIK_ENUM_TABLE_BODY_(E, __VA_ARGS__) static_assert(true)

/// Declares `enum class E : U { ... }` and its table at namespace scope.
#define ZORVIK_ENUM(E, U, ...)                                                                               \
    enum class E : U { __VA_ARGS__ };                                                                        \
    ZORVIK_ENUM_NAMES(E, __VA_ARGS__)

/// Declares `enum class E : U { ... }` and its table inside a class.
#define ZORVIK_NESTED_ENUM(E, U, ...)                                                                        \
    enum class E : U { __VA_ARGS__ };                                                                        \
    ZORVIK_NESTED_ENUM_NAMES(E, __VA_ARGS__)

#pragma once
// The plain name of a type ("GameManager" for StudioZorvik::GameManager), as log lines and object
// names show it.

#include <string_view>

namespace StudioZorvik {

namespace detail {
template <class T> constexpr std::string_view RawTypeName() {
#if defined(__clang__) || defined(__GNUC__)
    return __PRETTY_FUNCTION__;
#else
#error "TypeName needs __PRETTY_FUNCTION__"
#endif
}
} // namespace detail

template <class T> constexpr std::string_view TypeName() {
    std::string_view s = detail::RawTypeName<T>();
    // "... [with T = Ns::Name]" (g++) or "... [T = Ns::Name]" (clang).
    std::size_t start = s.find("T = ");
    if (start == std::string_view::npos) return s;
    start += 4;
    std::size_t end = s.find_first_of(";]", start);
    s = s.substr(start, end - start);
    // Drop namespaces and enclosing classes, but not the "::" inside template arguments.
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '<') ++depth;
        if (s[i] == '>') --depth;
        if (depth == 0 && s[i] == ':' && s[i + 1] == ':') cut = i + 2;
    }
    return s.substr(cut);
}

} // namespace StudioZorvik

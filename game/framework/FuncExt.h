#pragma once
// Safe calls of optional callbacks, multicast predicates, and handler counts of named static events.

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

namespace StudioZorvik {

namespace FuncExt {

/// Calls the function when it is present, else gives the default result. A last extra argument after
/// the function's own arguments is that default (the result type's default value otherwise):
///     FuncExt::Call(f, a, b)          FuncExt::Call(f, a, b, fallbackResult)
template <class R, class... A, class... P> R Call(const std::function<R(A...)>& f, P&&... params) {
    static_assert(sizeof...(P) == sizeof...(A) || sizeof...(P) == sizeof...(A) + 1);
    auto args = std::forward_as_tuple(std::forward<P>(params)...);
    if constexpr (sizeof...(P) == sizeof...(A)) {
        return f ? std::apply(f, args) : R{};
    } else {
        if (!f) return R(std::get<sizeof...(A)>(args));
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return f(std::get<I>(args)...);
        }
        (std::make_index_sequence<sizeof...(A)>{});
    }
}

/// False at the first handler that returns false (later ones are not called); true when all return true.
template <class... A, class... P>
bool All(const std::vector<std::function<bool(A...)>>& handlers, const P&... args) {
    for (std::size_t i = 0; i < handlers.size(); ++i)
        if (!handlers[i](args...)) return false;
    return true;
}

/// True at the first handler that returns true (later ones are not called).
template <class... A, class... P>
bool Any(const std::vector<std::function<bool(A...)>>& handlers, const P&... args) {
    for (std::size_t i = 0; i < handlers.size(); ++i)
        if (handlers[i](args...)) return true;
    return false;
}

} // namespace FuncExt

namespace ActionExt {

/// Calls the action when it is present.
template <class... A, class... P> void Call(const std::function<void(A...)>& action, P&&... args) {
    if (action) action(std::forward<P>(args)...);
}

/// Calls the action when it is present, otherwise the fallback (given last, after the arguments).
template <class... A, class... P> void CallOrDefault(const std::function<void(A...)>& action, P&&... params) {
    static_assert(sizeof...(P) == sizeof...(A) + 1, "the fallback comes after the action's arguments");
    auto args = std::forward_as_tuple(std::forward<P>(params)...);
    if (!action) {
        std::get<sizeof...(A)>(args)();
        return;
    }
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        action(std::get<I>(args)...);
    }
    (std::make_index_sequence<sizeof...(A)>{});
}

} // namespace ActionExt

/// Counts the handlers of a type's static event fields by name. Fields are registered once, next to
/// their declaration:   ZORVIK_REGISTER_EVENT(GameManager, OnGameStatusChanged);
class DelegateExt {
public:
    DelegateExt() = delete;

    /// Any field with Count() (a ZorvikAction) or size() (a plain callback list).
    template <class Owner, class Field> static bool Register(const std::string& name, const Field* field) {
        Registry()[{std::type_index(typeid(Owner)), name}] = [field] {
            if constexpr (requires { field->Count(); })
                return static_cast<int>(field->Count());
            else
                return static_cast<int>(field->size());
        };
        return true;
    }

    /// Handlers subscribed to the named static event of the type; 0 for an absent event.
    /// Throws std::invalid_argument("name is invalid parameter: " + name) for a name it does not know.
    static int GetLength(std::type_index type, const std::string& name) {
        auto it = Registry().find({type, name});
        if (it == Registry().end()) throw std::invalid_argument("name is invalid parameter: " + name);
        return it->second();
    }
    template <class T> static int GetLength(const std::string& name) {
        return GetLength(std::type_index(typeid(T)), name);
    }

private:
    static std::map<std::pair<std::type_index, std::string>, std::function<int()>>& Registry() {
        static std::map<std::pair<std::type_index, std::string>, std::function<int()>> registry;
        return registry;
    }
};

#define ZORVIK_REGISTER_EVENT(Owner, Field)                                                                  \
    [[maybe_unused]] static const bool zorvikEventRegistered_##Owner##_##Field =                             \
        ::StudioZorvik::DelegateExt::Register<Owner>(#Field, &Owner::Field)

} // namespace StudioZorvik

#pragma once
// Asset references by name in data files: a field bound with ComponentBinding::Asset holds the name
// of an asset (a template, a clip, a material...). Whoever owns a kind of asset tells how a name turns
// into a value of the field's type:
//
//   AssetResolver<AudioClip*>::Set([](std::string_view name, AudioClip*& out) { ... return found; });

#include <functional>
#include <string_view>

namespace engine {

template <class V> class AssetResolver {
public:
    using Fn = std::function<bool(std::string_view name, V& out)>;
    static void Set(Fn fn) { Slot() = std::move(fn); }
    static bool IsSet() { return static_cast<bool>(Slot()); }
    /// False when no resolver is set or the name is unknown to it.
    static bool Resolve(std::string_view name, V& out) { return Slot() && Slot()(name, out); }

private:
    static Fn& Slot() {
        static Fn fn;
        return fn;
    }
};

} // namespace engine

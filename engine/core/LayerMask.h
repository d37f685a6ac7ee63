#pragma once
// Layers 0..31 with names. The names live in the current engine; the game sets them from its data.
// Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int LayerCount = 32;

    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && (value >> layer) & 1;
    }

    /// -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed layer or one out of range.
    static std::string LayerToName(int layer);
    /// Bits of the named layers; unknown names are left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine

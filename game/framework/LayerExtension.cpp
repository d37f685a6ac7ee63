/*
 * Turns a layer name into a single bit and overwrites the caller's mask with it or its complement.
 */
#include "game/framework/LayerExtension.h"

#include <cstdint>

namespace StudioZorvik::LayerExtension {

namespace {
std::uint32_t Bit(std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // A shift by 32 or more is undefined, hence the & 31: -1 becomes 31, giving 0x80000000.
    return std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u);
}
} // namespace

void SetLayer(engine::LayerMask& mask, std::string_view layerName) {
    mask.value = static_cast<int>(Bit(layerName));
}

void IgnoreLayer(engine::LayerMask& mask, std::string_view layerName) {
    mask.value = static_cast<int>(~Bit(layerName));
}

} // namespace StudioZorvik::LayerExtension

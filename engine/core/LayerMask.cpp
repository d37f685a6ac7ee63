/*
 * Looks up and edits the current engine's layer names and turns names into bit masks. GetMask
 * resolves its names through NameToLayer; without a current engine, lookups find nothing and
 * SetLayerName does nothing.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    Engine* e = Engine::Current();
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (!e || name.empty()) return -1;
    for (int i = 0; i < LayerCount; ++i) {
        if (e->layerNames_[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    Engine* e = Engine::Current();
    if (!e || layer < 0 || layer >= LayerCount) return {};
    return e->layerNames_[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // The shift is unsigned because layer 31 lands on the sign bit.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    Engine* e = Engine::Current();
    if (!e) return;
    if (layer < 0 || layer >= LayerCount) {
        Log::Errorf("LayerMask::SetLayerName: layer {} is out of range 0..31", layer);
        return;
    }
    e->layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

} // namespace engine

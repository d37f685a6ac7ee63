#pragma once
// Filling a layer mask from a layer name. The layer number is taken modulo 32, so a name the
// project does not define (number -1) stands for layer 31.

#include "engine/core/LayerMask.h"

#include <string_view>

namespace StudioZorvik::LayerExtension {

/// The mask becomes exactly the named layer.
void SetLayer(engine::LayerMask& mask, std::string_view layerName);
/// The mask becomes every layer but the named one.
void IgnoreLayer(engine::LayerMask& mask, std::string_view layerName);

} // namespace StudioZorvik::LayerExtension

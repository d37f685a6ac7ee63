#pragma once
// Switching materials of the standard lit shader between its four blend modes.

#include "game/framework/EnumNames.h"

#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace StudioZorvik {

ZORVIK_ENUM(BlendMode, int, Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3);

namespace MaterialExt {

using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

/// Blend factors, depth writing, the alpha keywords and the render queue of the mode; a value outside
/// the four modes changes nothing. Returns the material.
engine::Material* SetupMaterialWithBlendMode(engine::Material* material, BlendMode mode);
/// The same for each material, in order, without "_BlendSrc" and "_BlendDst". Returns the list.
MaterialList& SetupMaterialWithBlendMode(MaterialList& materials, BlendMode mode);
/// Stores the material at `index` and returns the list; an index outside the list changes nothing
/// (with an error line).
MaterialList& SetMaterial(MaterialList& materials, int index, std::shared_ptr<engine::Material> material);

} // namespace MaterialExt

} // namespace StudioZorvik

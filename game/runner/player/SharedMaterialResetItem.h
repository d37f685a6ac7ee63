#pragma once
// One renderer of a faded prop with a set of materials made for it in the editor: the see-through look
// used while the prop is faded, or the look put back when it is restored.

#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {
class Renderer;
}

namespace StudioZorvik {

struct SharedMaterialResetItem {
    engine::Ref<engine::Renderer> renderer;
    std::vector<std::shared_ptr<engine::Material>> SharedMaterials;
};

} // namespace StudioZorvik

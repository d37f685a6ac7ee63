#pragma once
// Binds the shop's components to the scene and template files.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterShopComponents(engine::ComponentRegistry& r);

} // namespace StudioZorvik

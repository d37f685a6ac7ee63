#pragma once
// Binds the meta-progression components to the scene data format.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterMetaComponents(engine::ComponentRegistry& r);

} // namespace StudioZorvik

#pragma once
// Binds the idle story's components to the scene data format.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterStoryComponents(engine::ComponentRegistry& r);

} // namespace StudioZorvik

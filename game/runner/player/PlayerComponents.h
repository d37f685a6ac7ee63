#pragma once
// Binds the running character's components, the run camera and the run's registry to the scene and
// template files, so the character, its camera and the registry are placed as data.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterPlayerComponents(engine::ComponentRegistry& registry);

} // namespace StudioZorvik

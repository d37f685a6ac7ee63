#pragma once
// Binds the level parts to the data format of scenes and templates.

namespace engine {
class ComponentRegistry;
}

namespace Felmora {

void RegisterLevelComponents(engine::ComponentRegistry& registry);

} // namespace Felmora

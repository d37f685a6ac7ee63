#pragma once
// Binds the hair, pickup, fever and booster component types (and the engine parts their templates use)
// to the data format.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterHairComponents(engine::ComponentRegistry& registry);

} // namespace StudioZorvik

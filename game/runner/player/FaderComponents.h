#pragma once
// Binds the run camera and its creative panel, the track faders, the run's object registry and the
// shader registry to the data format.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterFaderComponents(engine::ComponentRegistry& registry);

} // namespace StudioZorvik

#pragma once
// Binds the track faders, the camera's fader sweep, the creative camera panel and the shader registry to
// the data format.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterFaderComponents(engine::ComponentRegistry& registry);

} // namespace StudioZorvik

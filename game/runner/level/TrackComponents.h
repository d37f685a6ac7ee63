#pragma once
// Binds the track objects (obstacles, cutters, moving and puzzle roads, buttons, swings, rails,
// movers, the rotater and the props) to the data format of templates.

namespace engine {
class ComponentRegistry;
}

namespace Felmora {

void RegisterTrackComponents(engine::ComponentRegistry& registry);

} // namespace Felmora

#pragma once
// Binds the screens' component types (and the engine UI types they are made of) to the data format.
// Called once by the game's component registration.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {

void RegisterUiComponents(engine::ComponentRegistry& r);

} // namespace StudioZorvik

#pragma once
// Binds the screens' component types (and the engine UI types they are made of) to the data format.
// Called once by the game's component registration.

namespace engine {
class ComponentRegistry;
template <class T> class ComponentBinding;
} // namespace engine

namespace StudioZorvik {

/// The screens of the UI room; the features' screens register after it with the panel bases below.
void RegisterUiComponents(engine::ComponentRegistry& r);
/// The run screens around a run (chests, gift box, showroom, offers, information and settings).
class ZorvikPanel;
class ZorvikPanelController;
class ZorvikPopupPanel;
/// The fields of the panel bases, handed to each screen type that derives from them.
const engine::ComponentBinding<ZorvikPanel>& PanelBaseFields();
const engine::ComponentBinding<ZorvikPanelController>& ControllerBaseFields();
void RegisterRunScreenComponents(engine::ComponentRegistry& r,
                                 const engine::ComponentBinding<ZorvikPanel>& panel,
                                 const engine::ComponentBinding<ZorvikPanelController>& controller,
                                 const engine::ComponentBinding<ZorvikPopupPanel>& popup);

} // namespace StudioZorvik

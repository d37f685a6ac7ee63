#pragma once
// Binds the developer tools' components to the scene file format.

namespace engine {
class ComponentRegistry;
}

namespace StudioZorvik {
void RegisterDevToolsComponents(engine::ComponentRegistry& r);
}

#pragma once
// Binds every game component type that the scene and template files may name to the data format,
// once per process. Call before loading any scene.

#include <string>

namespace StudioZorvik {

void RegisterGameComponents();

/// Gives the current engine the template library the scene files name their templates through.
void AddTemplateLibrary();

/// Builds the scene file "Scenes/<name>" into the scene being made; false when it gave no objects.
bool LoadSceneFile(const std::string& name);

} // namespace StudioZorvik

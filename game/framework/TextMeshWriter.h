#pragma once
// Writes to 3D text meshes for the text binder. Kept in its own file: the UI and the 3D text headers
// cannot share a translation unit yet (both declare engine::TextAnchor).

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class CloneMap;
class TextMesh;
} // namespace engine

namespace Felmora::TextMeshWriter {

/// Sets the text of every mesh that still exists; with `lineSpacing` >= 0 its line spacing first.
void Write(const std::vector<engine::Ref<engine::TextMesh>>& meshes, const std::string& text,
           float lineSpacing = -1.0f);
void Remap(std::vector<engine::Ref<engine::TextMesh>>& meshes, const engine::CloneMap& map);

} // namespace Felmora::TextMeshWriter
